// The density mask of a fog layer: a picture in the cloud texture folder whose first colour
// component (red, or the grey level) says how dense the fog is at each place of the layer's
// area, 0 for none. Loaded for the layout and released with this object. A mask that cannot be
// loaded is bad input: reported, and the layer goes on without it.
#pragma once

#include <string>

class VisBitmap_cl;

class CCloudMask
{
public:
    // The folder the mask file names are relative to, from the data root (the game writes it
    // with a leading separator for the root, which the file layer reads as an absolute path).
    static constexpr const char* TEXTURE_FOLDER = "VorennaProject\\Models\\Clouds\\Textures\\";

    // Loads the mask of that file name; an empty name loads nothing and reports nothing.
    explicit CCloudMask(const std::string& sMaskFileName);
    ~CCloudMask();
    CCloudMask(const CCloudMask&) = delete;
    CCloudMask& operator=(const CCloudMask&) = delete;

    bool IsLoaded() const { return m_pBitmap != nullptr; }
    // The first colour component, 0 to 255, of the texel at (u, v) (0 to 1 each); 255 without
    // a mask.
    int Lookup(float fU, float fV) const;

private:
    VisBitmap_cl* m_pBitmap = nullptr; // counted
};
