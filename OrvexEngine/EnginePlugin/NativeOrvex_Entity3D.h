// The editor object of an entity placed in a scene, and the base of every editor object that
// stands for a positioned thing (objects, texts, boxes, and all the game's editor objects).
// Its fields after the name: the position (vector) and the orientation (3x3). A loaded entity
// has no parent, so the values read are its world and its local values alike.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"

class CEntity3D;
class VisBaseEntity_cl;

class CNativeOrvex_Entity3D : public CNativeOrvex_EditorObject
{
public:
    // What the editor object creates as its entity.
    enum EKind
    {
        KIND_NONE = 0,    // nothing: a derived editor object creates its own entity
        KIND_OBJECT = 1,  // a CObject3D with its engine entity
        KIND_ENTITY = 2,  // a plain CEntity3D without an engine object
    };

    // Reaches the 3D engine's entity behind an engine-layer entity.
    class CInternalEntity3D
    {
    public:
        // The entity's engine object when it is an engine entity ("VisBaseEntity_cl");
        // otherwise reported ("bad casting") and null.
        static VisBaseEntity_cl* GetVisionBaseEntity(const CEntity3D* pEntity);
    };

    explicit CNativeOrvex_Entity3D(int iKind = KIND_ENTITY);
    // Deletes the entity when no DisposeObject did.
    ~CNativeOrvex_Entity3D() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the entity, then lets the engine dispose of the editor object.
    void DisposeObject() override;
    // The entity (a CEntity3D*), or null.
    void* GetObject() const override { return m_pEntity; }

    CEntity3D* GetEntity() const { return m_pEntity; }
    // Gives the engine entity behind the entity (see CInternalEntity3D) the model file; sets
    // nothing for an entity without one.
    void SetModelFile(const char* szFileName);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's entity container.
    void OnLoaded() override;

    // For derived editor objects that create their own entity (owned from then on).
    void SetEntity(CEntity3D* pEntity) { m_pEntity = pEntity; }
    // Deletes the entity now (null afterwards).
    void DeleteEntity();

private:
    CEntity3D* m_pEntity = nullptr; // owned
};
