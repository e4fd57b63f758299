// The scene object of an interactive object, and the base of the nine that make one (flak
// zones, race, spawn and way points, vehicles, ships, air vehicles, buildings, planes). Beside
// the name and the placement it stores the interactive-object fields, in this order: marker
// flag, a spare byte, objective flag (bytes), conflict side, player index (int32), hit points
// (float), disabled, scene value (int32), explosion range, explosion damage (floats), immortal
// (byte), the number of group names (int32) and the names, innermost group first.
//
// Loading, a derived scene object makes its game object and a fresh description, reads these
// fields into the description, hands it to the object, and reads the placement; once every
// field is read the object takes the scene object's name, and joins the group tree along its
// path and the plug-in's container of its kind (a scene object refused for its fields joins
// nothing). On its own, the class makes nothing: it reads its fields (the interactive fields,
// then the placement) and throws them away.
//
// DisposeObject deletes the game object, then the scene object's own entity, then its group
// names. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObjectDesc.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <memory>

class CInteractiveObject;

class CNativeVN_InteractiveObject : public CNativeOrvex_Entity3D
{
public:
    // The interactive-object values as the scene stores them.
    struct SStoredValues
    {
        uint8_t m_uMarker = 1;          // bit 0 of the flags when not 0
        uint8_t m_uSpare = 0;
        uint8_t m_uObjective = 0;       // bit 1 of the flags when not 0
        int32_t m_iConflictSide = ECS_ENEMY;
        int32_t m_iPlayer = 0;
        float m_fHitPoints = 50.0f;     // hit points and maximum (not for planes)
        int32_t m_iDisabled = 0;        // not 0: the object starts disabled
        int32_t m_iSceneValue = 0;
        float m_fExplosionRange = 0.0f;
        float m_fExplosionDamage = 0.0f;
        uint8_t m_uImmortal = 0;
    };

    // iEntityKind: the scene object's own entity (CNativeOrvex_Entity3D::EKind).
    explicit CNativeVN_InteractiveObject(int iEntityKind = KIND_NONE);
    // Frees its group names, and deletes a game object DisposeObject did not.
    ~CNativeVN_InteractiveObject() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void DisposeObject() override;
    // The object as the type of the container the scene object joins (the engine layer's
    // entity container for this class: its own entity).
    void* GetObject() const override { return GetEntity(); }
    // The entity the scene object stands for.
    virtual CEntity3D* GetEntity3D() const { return GetEntity(); }

    CInteractiveObject* GetGameObject() const { return m_pObject; }
    SStoredValues& GetStoredValues() { return m_Stored; }
    const SStoredValues& GetStoredValues() const { return m_Stored; }
    int GetGroupPathLength() const { return m_vGroupPath.GetCount(); }
    const OrvexString& GetGroupName(int iIndex) const { return *m_vGroupPath[iIndex]; }
    const CVectorSimple<OrvexString*>& GetGroupPath() const { return m_vGroupPath; }
    // Appends a group name (the first is the innermost group).
    void AddGroupName(const char* szName);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Joins the engine layer's entity container (this class) or its kind's (derived classes).
    void OnLoaded() override;

    // The game object made by a derived scene object (owned from then on).
    void SetGameObject(CInteractiveObject* pObject) { m_pObject = pObject; }
    // A fresh description of the kind and type index, for the interactive fields to fill.
    void PrepareDescription(int32_t eObjectType, int32_t iTypeIndex);
    // The description prepared, until the interactive fields hand it over (null otherwise).
    SInteractiveObjectDesc* GetPreparedDescription() const { return m_pDesc.get(); }
    // The interactive fields; loading, they go into the description and the description to
    // the game object. The description is deleted afterwards.
    void SerializeInteractiveFields(VArchive& ar);
    // The placement, read into the scene object's own entity (discarded, reported, without one).
    void SerializeEntityFields(VArchive& ar);
    // The game object takes the scene object's name.
    void GiveObjectItsName();
    // Joins the group tree along the path; derived scene objects call it from OnLoaded.
    void JoinGroupTree();
    // Deletes the game object (null afterwards).
    void DeleteGameObject();

private:
    void FreeGroupPath();

    CInteractiveObject* m_pObject = nullptr;             // owned
    std::unique_ptr<SInteractiveObjectDesc> m_pDesc;     // while loading
    CVectorSimple<OrvexString*> m_vGroupPath{5, 1.5f};   // owned, innermost first
    SStoredValues m_Stored;
};
