// The interface manager: the registered forms, the pointer sources with their cursors, the
// current form and the hovered control. Created by the engine object for the 2D reference
// space and updated once per frame on the main thread, after the collisions manager and
// before the scene manager.
#pragma once

#include <cstdint>

class COrvexInterfaceManager
{
public:
    // iWidth x iHeight: the 2D reference size (640 x 456), stored only.
    COrvexInterfaceManager(int32_t iWidth, int32_t iHeight);
    ~COrvexInterfaceManager();
    COrvexInterfaceManager(const COrvexInterfaceManager&) = delete;
    COrvexInterfaceManager& operator=(const COrvexInterfaceManager&) = delete;

    // Turns each pointer's position and buttons into hover changes and button events.
    void Update();

    int32_t GetReferenceWidth() const { return m_iReferenceWidth; }
    int32_t GetReferenceHeight() const { return m_iReferenceHeight; }

private:
    int32_t m_iReferenceWidth;
    int32_t m_iReferenceHeight;
};
