// The editor objects: objects of classes the engine layer registers with the 3D engine's type
// system, which scene files carry beside the engine's own objects. When a scene loads, the
// engine creates each one by its class name and lets it read its fields from the scene's
// archive; the editor object then builds the engine-layer object it stands for (an entity, an
// object, a text, a path, a static object, a named box) and registers in the engine-layer
// plug-in's container of its kind (OrvexEnginePlugin.h), where game code finds the objects of
// the loaded scene. The same fields are written, in the same order, when a scene file is made
// (Tools/SceneWriter).
//
// Fields are serialised class by class, each class its base's first (SerializeFields); only
// when every field was read without a fault does the object register (OnLoaded), so an object
// that the archive refuses and deletes is known nowhere. The game's editor objects derive from
// CNativeOrvex_Entity3D: its fields are the prefix of theirs.
//
// Every editor object is in the plug-in's list of editor objects from its construction to its
// destruction. The engine disposes the scene's editor objects when it unloads the scene
// (DisposeObject deletes the engine-layer objects they hold); the world then deletes them
// through the plug-in (ClearEditorContainers). An editor object deleted before it was disposed
// deletes what it still holds. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/Vision/VisTypedObject.h"

class CEditorObjectsContainerBase;
class VArchive;

class CNativeOrvex_EditorObject : public VTypedObject
{
public:
    // An empty name; joins the plug-in's list of editor objects.
    CNativeOrvex_EditorObject();
    // Leaves the plug-in's list (the last entry takes its place) and its container.
    ~CNativeOrvex_EditorObject() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Reads (or writes) the fields of every class of the object, then, after a load without
    // a fault, registers the object (OnLoaded). Derived classes override SerializeFields.
    void Serialize(VArchive& ar) final;

    // The engine-layer object held, as the type of the container the editor object registers
    // in (a CEntity3D*, CObject3D*, CText3D*, CStaticObject3D*, CPath3D* or OrvexNamedAabb3d*);
    // null for the base class and while nothing is held.
    virtual void* GetObject() const { return nullptr; }

    // The name given in the scene editor; game code finds objects by it.
    const OrvexString& GetName() const { return m_sName; }
    void SetName(const OrvexString& sName) { m_sName = sName; }

    // The container the object registered in, or null.
    CEditorObjectsContainerBase* GetContainer() const { return m_pContainer; }
    void SetContainer(CEditorObjectsContainerBase* pContainer) { m_pContainer = pContainer; }

    static const VType* GetClassTypeId();

protected:
    // Each class serialises its base's fields first, then its own. Loading builds nothing from
    // fields while the archive holds a fault.
    virtual void SerializeFields(VArchive& ar);
    // Appends the object to the plug-in's container of its kind (the base class has none).
    virtual void OnLoaded() {}

private:
    OrvexString m_sName;
    CEditorObjectsContainerBase* m_pContainer = nullptr;
};
