// The engine layer's world: loads one scene file of the 3D engine, keeps screen 0's render
// context bound to the render context the scene brings, and unloads the scene again. While a
// scene loads, the main thread runs idle frames of the engine object, so the window stays
// alive. A scene file that is missing, damaged or names an unknown class is reported by the
// engine; the world is then left empty and screen 0 draws through the engine's main context.
// The game's world derives from it. Implemented by CWorldImpl
// (OrvexEngine/Implementation/Objects/WorldImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CWorldImpl;

template <>
struct TFaceStorage<CWorldImpl>
{
    static constexpr size_t kSize = 192;
};

// The world operations, in slot order.
class IWorldInterface
{
public:
    virtual ~IWorldInterface() = default;
    // Loads the scene file; iKeep (the resource keeper's kept flag) is not used here.
    virtual void LoadScene(const char* szFileName, int32_t iKeep) = 0;
    virtual void UnloadScene() = 0;
};

class CWorld : public IWorldInterface, public CBaseFace, public TFace<CWorldImpl>
{
public:
    // Nothing loaded.
    CWorld();
    // Unloads a loaded scene (the implementation's own unloading, not a derived face's).
    ~CWorld() override;

    void LoadScene(const char* szFileName, int32_t iKeep) override;
    void UnloadScene() override;

    // Whether the last load started and ran to its end.
    bool IsSceneLoaded() const;

    CWorldImpl* GetImpl() const { return GetImplementation(); }
};
