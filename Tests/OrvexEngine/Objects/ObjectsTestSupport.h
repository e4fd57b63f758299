// Helpers shared by the 3D object tests: value checks, an entity that records its
// transform-changed hook, and an entity shown by a 3D-engine object.
#pragma once

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ObjectsTest
{
const float kTolerance = 1e-5f;

inline ::testing::AssertionResult VectorNear(const OrvexVector3f& v, float fX, float fY, float fZ, float fTolerance = kTolerance)
{
    if (std::fabs(v.x - fX) <= fTolerance && std::fabs(v.y - fY) <= fTolerance && std::fabs(v.z - fZ) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") is not (" << fX << ", " << fY << ", "
                                         << fZ << ")";
}

inline ::testing::AssertionResult MatrixNear(const OrvexMatrix3x3& a, const OrvexMatrix3x3& b, float fTolerance = kTolerance)
{
    for (int i = 0; i < 9; ++i)
    {
        if (std::fabs(a.m_f[i] - b.m_f[i]) > fTolerance)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m_f[i] << " is not " << b.m_f[i];
    }
    return ::testing::AssertionSuccess();
}

// Same rotation: q and -q count as equal.
inline ::testing::AssertionResult SameRotation(const OrvexQuaternion& a, const OrvexQuaternion& b, float fTolerance = 1e-4f)
{
    const float fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (std::fabs(std::fabs(fDot) - 1.0f) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") and (" << b.x << ", " << b.y
                                         << ", " << b.z << ", " << b.w << ") differ";
}

// Turned 90 degrees about the up axis: forward becomes +y.
inline OrvexMatrix3x3 TurnedLeft()
{
    return OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
}

// Turned 90 degrees about the forward axis: up becomes -y.
inline OrvexMatrix3x3 Rolled()
{
    return OrvexMatrix3x3::FromColumns(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f), OrvexVector3f(0.0f, -1.0f, 0.0f));
}

inline bool IsOrthonormal(const OrvexMatrix3x3& m)
{
    return MatrixNear(m.GetTransposed() * m, OrvexMatrix3x3(), 1e-5f);
}

// A plain entity that writes its name into a shared log each time its hook runs.
class CRecordingEntity : public CEntity3D
{
public:
    CRecordingEntity(std::string sName, std::vector<std::string>* pLog) : m_sName(std::move(sName)), m_pLog(pLog) {}
    ~CRecordingEntity() override
    {
        if (m_pbDestroyed)
            *m_pbDestroyed = true;
    }

    void OnTransformChanged() override
    {
        ++m_iHookCalls;
        if (m_pLog)
            m_pLog->push_back(m_sName);
    }

    int m_iHookCalls = 0;
    bool* m_pbDestroyed = nullptr;

private:
    std::string m_sName;
    std::vector<std::string>* m_pLog;
};

// An entity shown by a 3D-engine object: a drawn engine entity (which joins the active list)
// or a plain engine object (as cameras have).
class CShownEntity : public CEntity3D
{
public:
    explicit CShownEntity(bool bEngineEntity) : CEntity3D("Tests/ShownEntity")
    {
        VisObject3D_cl* pObject = nullptr;
        if (bEngineEntity)
            pObject = m_pEngineEntity = new VisBaseEntity_cl();
        else
            pObject = new VisObject3D_cl();
        m_pObject = pObject;
        GetEntity3DImpl()->SetHasEngineEntity(bEngineEntity);
        GetEntity3DImpl()->InitWithEngineObject(pObject);
    }

    VisObject3D_cl* m_pObject = nullptr;
    VisBaseEntity_cl* m_pEngineEntity = nullptr;  // null for a plain engine object
};
} // namespace ObjectsTest
