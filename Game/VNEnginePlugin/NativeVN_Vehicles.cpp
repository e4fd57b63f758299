#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"

#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Platform/Vision/VArchive.h"

namespace
{
VTypedObject* CreateAirVehicleNative() { return new CNativeVN_BaseAirVehicle; }
VTypedObject* CreateShipNative() { return new CNativeVN_BaseShip; }
VTypedObject* CreateGroundVehicleNative() { return new CNativeVN_BaseVehicle; }
VTypedObject* CreateBuildingNative() { return new CNativeVN_BaseBuilding; }
VTypedObject* CreatePlaneNative() { return new CNativeVN_BasePlane; }
} // namespace

void CNativeVN_TypedVehicle::SetScale(float fX, float fY, float fZ)
{
    m_afScale[0] = fX;
    m_afScale[1] = fY;
    m_afScale[2] = fZ;
}

void CNativeVN_TypedVehicle::SerializeFields(VArchive& ar)
{
    if (ar.IsLoading())
        ar >> m_iType >> m_afScale[0] >> m_afScale[1] >> m_afScale[2];
    else
        ar << m_iType << m_afScale[0] << m_afScale[1] << m_afScale[2];
    CNativeVN_InteractiveObject::SerializeFields(ar);
}

const VType* CNativeVN_BaseAirVehicle::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseAirVehicle", &CreateAirVehicleNative, sizeof(CNativeVN_BaseAirVehicle),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

const VType* CNativeVN_BaseShip::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseShip", &CreateShipNative, sizeof(CNativeVN_BaseShip),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

const VType* CNativeVN_BaseVehicle::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseVehicle", &CreateGroundVehicleNative, sizeof(CNativeVN_BaseVehicle),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

const VType* CNativeVN_BaseBuilding::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseBuilding", &CreateBuildingNative, sizeof(CNativeVN_BaseBuilding),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeVN_BaseBuilding::SerializeFields(VArchive& ar)
{
    if (ar.IsLoading())
    {
        VisVector_cl vMin, vMax;
        ar >> m_iType >> vMin >> vMax >> m_afScale[0] >> m_afScale[1] >> m_afScale[2] >> m_uMeshCollision;
        m_vBoxMin = NativeVN::ToOrvex(vMin);
        m_vBoxMax = NativeVN::ToOrvex(vMax);
    }
    else
        ar << m_iType << NativeVN::ToVision(m_vBoxMin) << NativeVN::ToVision(m_vBoxMax) << m_afScale[0] << m_afScale[1]
           << m_afScale[2] << m_uMeshCollision;
    CNativeVN_InteractiveObject::SerializeFields(ar);
}

const VType* CNativeVN_BasePlane::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BasePlane", &CreatePlaneNative, sizeof(CNativeVN_BasePlane),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeVN_BasePlane::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        ar << m_iPlayerSlot << m_iPlaneType << m_iPilotSkill << static_cast<int32_t>(m_vMountSlots.size());
        for (int32_t iKind : m_vMountSlots)
            ar << iKind;
        CNativeVN_InteractiveObject::SerializeFields(ar);
        return;
    }
    ar >> m_iPlayerSlot >> m_iPlaneType >> m_iPilotSkill;
    const int32_t iMounts = NativeVN::ReadCount(ar, NativeVN::INT_BYTES, "mount slots");
    m_vMountSlots.assign(static_cast<size_t>(iMounts), -1);
    for (int32_t& iKind : m_vMountSlots)
        ar >> iKind;
    if (ar.HasError())
    {
        NativeVN::NameObjectInFault(ar, *this);
        return;
    }
    CNativeVN_InteractiveObject::SerializeFields(ar);
}
