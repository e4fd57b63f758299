/*
 * Turns stored scene data into scripted cameras and particle emitters, and adds each scene object
 * to the plug-in's container of its kind. Loading reads the object's own fields first, makes the
 * matching entity from them, hands it over with SetEntity and then lets the base class read the
 * placement into it. The stored values stay in the members, from which saving writes them back in
 * the same order. An error in the object's own fields means that no new entity is made.
 */
#include "Game/VNEnginePlugin/NativeVN_Camera.h"

#include "Game/Cameras/SceneCameras.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VArchive.h"

namespace
{
VTypedObject* CreateCameraNative() { return new CNativeVN_Camera; }
VTypedObject* CreateParticlesNative() { return new CNativeVN_Particles; }
} // namespace

// Camera.

CNativeVN_Camera::CNativeVN_Camera(bool bEditor) : CNativeOrvex_Entity3D(bEditor ? KIND_ENTITY : KIND_NONE) {}

// The type is built on the first call and shared afterwards, so its address stays the same. The
// base type is an argument and is therefore built before it.
const VType* CNativeVN_Camera::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_Camera", &CreateCameraNative, sizeof(CNativeVN_Camera),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// The cast is checked, so a scene object without an entity, or with one that is no camera, gives
// null.
CBaseCamera* CNativeVN_Camera::GetCamera() const { return dynamic_cast<CBaseCamera*>(GetEntity()); }

// The address handed out is that of a CBaseCamera, so whoever receives the void pointer must cast
// it back to exactly that type.
void* CNativeVN_Camera::GetObject() const { return GetCamera(); }

void CNativeVN_Camera::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        // This order must match the loading branch below, field for field, with the placement
        // last. A field added to one branch only would make the later values come from the wrong
        // bytes.
        ar << m_iType << m_fFieldOfView << m_iReverse;
        ar.WriteStringBinary(m_sFirstName.c_str());
        ar.WriteStringBinary(m_sSecondName.c_str());
        ar << m_fParameter << m_uAttach << m_uSpare;
        CNativeOrvex_Entity3D::SerializeFields(ar);
        return;
    }
    // Kept for the report below, which needs the place where the fields of an unknown camera type
    // began.
    const size_t uOffset = ar.GetOffset();
    ar >> m_iType >> m_fFieldOfView >> m_iReverse >> m_sFirstName >> m_sSecondName >> m_fParameter >> m_uAttach >>
        m_uSpare;
    CBaseCamera* pCamera = nullptr;
    if (!ar.HasError())
    {
        DeleteEntity();
        // The attach flag counts for type 1 alone: type 1 with flag 1 makes an attached camera,
        // type 1 with flag 0 one activated on a target. Type 3 makes nothing and leaves pCamera
        // null.
        if (m_iType == CAMERA_LOOK_AT_ENTITY)
            pCamera = new CLookAtEntityCamera;
        else if (m_iType == CAMERA_ENTITY && m_uAttach != 0)
            pCamera = new CAttachToEntityCamera;
        else if (m_iType == CAMERA_ENTITY)
            pCamera = new CActivatedOnTargetCamera;
        else if (m_iType == CAMERA_LOOK_AT_PATH)
            pCamera = new CLookAtPathCamera;
        else
            ORVEX_REPORT("CNativeVN_Camera::Serialize", "CNativeVN_Camera::Serialize failed. No such camera type %d", m_iType);
        SetEntity(pCamera);
    }
    // The camera has to be set as the entity by now, because the base class reads the placement
    // into it. The call is made without a camera too, so that the placement is still read past.
    CNativeOrvex_Entity3D::SerializeFields(ar);
    if (ar.HasError())
    {
        NativeVN::NameObjectInFault(ar, *this);
        return;
    }
    if (!pCamera)
    {
        NativeVN::ReportDiscardedFields(ar, *this, uOffset,
                                        ("camera type " + std::to_string(m_iType) + " is not 0, 1 or 2").c_str());
        return;
    }
    // The two look-at cameras take both names and the float parameter; the other two take only the
    // second name and the spare byte. The reverse flag goes to all four.
    if (CLookAtEntityCamera* pLookAtEntity = dynamic_cast<CLookAtEntityCamera*>(pCamera))
        pLookAtEntity->SetNames(m_sFirstName.c_str(), m_sSecondName.c_str(), m_fParameter, m_iReverse);
    else if (CAttachToEntityCamera* pAttached = dynamic_cast<CAttachToEntityCamera*>(pCamera))
        pAttached->SetEntityName(m_sSecondName.c_str(), m_uSpare, m_iReverse);
    else if (CActivatedOnTargetCamera* pOnTarget = dynamic_cast<CActivatedOnTargetCamera*>(pCamera))
        pOnTarget->SetTargetName(m_sSecondName.c_str(), m_uSpare, m_iReverse);
    else if (CLookAtPathCamera* pLookAtPath = dynamic_cast<CLookAtPathCamera*>(pCamera))
        pLookAtPath->SetNames(m_sFirstName.c_str(), m_sSecondName.c_str(), m_fParameter, m_iReverse);
    pCamera->GetName() = GetName();
    pCamera->SetFieldOfView(m_fFieldOfView);
}

// The container gets the scene object itself, not the camera. Without a plug-in or a container it
// joins nothing.
void CNativeVN_Camera::OnLoaded()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (pPlugin && pPlugin->GetCameraContainer())
        pPlugin->GetCameraContainer()->Add(this);
}

// Particle emitter.

CNativeVN_Particles::CNativeVN_Particles(bool bEditor) : CNativeOrvex_Entity3D(bEditor ? KIND_ENTITY : KIND_NONE) {}

const VType* CNativeVN_Particles::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_Particles", &CreateParticlesNative, sizeof(CNativeVN_Particles),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

CParticleEmitterCached* CNativeVN_Particles::GetEmitter() const { return dynamic_cast<CParticleEmitterCached*>(GetEntity()); }

void* CNativeVN_Particles::GetObject() const { return GetEmitter(); }

// Changes the stored values alone: an emitter already made is not told, and the new values count
// when the object is saved. A null type is stored as an empty string.
void CNativeVN_Particles::SetParameters(const char* szType, float fIntensity, float fWindX, float fWindY, float fWindZ)
{
    m_sType = szType ? szType : "";
    m_fIntensity = fIntensity;
    m_afWind[0] = fWindX;
    m_afWind[1] = fWindY;
    m_afWind[2] = fWindZ;
}

void CNativeVN_Particles::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        ar.WriteStringBinary(m_sType.c_str());
        ar << m_fIntensity << m_afWind[0] << m_afWind[1] << m_afWind[2] << m_uPaused;
        CNativeOrvex_Entity3D::SerializeFields(ar);
        return;
    }
    ar >> m_sType >> m_fIntensity >> m_afWind[0] >> m_afWind[1] >> m_afWind[2] >> m_uPaused;
    if (!ar.HasError())
    {
        CParticleEmitterCached* pEmitter = new CParticleEmitterCached(m_sType.c_str());
        pEmitter->SetWind(OrvexVector3f(m_afWind[0], m_afWind[1], m_afWind[2]));
        pEmitter->SetIntensity(m_fIntensity);
        // Wind and intensity are set before the restart is queued, so the emitter starts with
        // them. Any flag other than 0 counts as paused: 0 queues the restart, 1 or 2 does not.
        if (m_uPaused == 0)
            pEmitter->QueueRestart();
        DeleteEntity();
        SetEntity(pEmitter);
    }
    CNativeOrvex_Entity3D::SerializeFields(ar);
    NativeVN::NameObjectInFault(ar, *this);
}

// As with cameras, the container gets the scene object, and the emitter is reached through
// GetObject().
void CNativeVN_Particles::OnLoaded()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (pPlugin && pPlugin->GetParticleContainer())
        pPlugin->GetParticleContainer()->Add(this);
}
