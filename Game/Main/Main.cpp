// The program's entry.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/)
{
    std::printf("Skarrow: Second World War air combat, on the Orvex engine layer (headless build)\n");
    return 0;
}
