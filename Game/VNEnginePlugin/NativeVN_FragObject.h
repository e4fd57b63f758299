// The scene object of a flak zone. Its fields: zone size x, y, z (floats), the name of the
// object the zone attaches to (string), gun count (int32), delay bounds B and A (floats), shell
// parameter (float), shell kind (int32: 1 bursts on the ground), three effect names (strings),
// then the interactive-object fields and the placement. The zone is made while loading and
// takes the scene object's placement, orientation first. A gun count below 0 or above
// CFragObject::MAX_GUNS refuses the scene object.
#pragma once

#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"

#include <string>

class CFragObject;

class CNativeVN_FragObject : public CNativeVN_InteractiveObject
{
public:
    static constexpr const char* DEFAULT_EFFECT = "EPT_AAFRAG_EXPL";
    // The explosion range every zone of a scene gets.
    static constexpr float ZONE_EXPLOSION_RANGE = 10.0f;

    CNativeVN_FragObject();

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CFragObject* GetFragObject() const;

    // Editor operations: the stored values.
    void SetZoneSize(float fX, float fY, float fZ);
    void SetShellParameter(float fValue) { m_fShellParameter = fValue; }
    // B, then A: each gun waits between A and B.
    void SetDelayBounds(float fBoundB, float fBoundA);
    void SetGunCount(int32_t iCount) { m_iGunCount = iCount; }
    void SetParentName(const char* szName) { m_sParentName = szName ? szName : ""; }
    void SetShellKind(int32_t iKind) { m_iShellKind = iKind; }
    void SetEffectNames(const char* szFirst, const char* szSecond, const char* szThird);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    float m_afZoneSize[3] = {0.0f, 0.0f, 0.0f};
    std::string m_sParentName; // the zone keeps a pointer to this text
    int32_t m_iGunCount = 0;
    float m_fDelayBoundB = 0.0f;
    float m_fDelayBoundA = 0.0f;
    float m_fShellParameter = 0.0f;
    int32_t m_iShellKind = 0;
    std::string m_asEffects[3] = {DEFAULT_EFFECT, DEFAULT_EFFECT, DEFAULT_EFFECT};
};
