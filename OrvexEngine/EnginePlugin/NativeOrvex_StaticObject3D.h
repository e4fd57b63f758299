// The editor object of a static mesh placed in a scene (scenery). Its fields after the name: a
// byte (has object) and, when it is not 0, the mesh's file name (string) and the transform
// (4x4). An editor object without an object still registers in its container, holding none.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"

class CNativeOrvex_StaticObject3D : public CNativeOrvex_EditorObject
{
public:
    // The static object the editor object creates: a CStaticObject3D and nothing more.
    class CInternalStaticObject3D : public CStaticObject3D
    {
    public:
        CInternalStaticObject3D(const OrvexMatrix4x4& mTransform, const char* szMeshFile)
            : CStaticObject3D(mTransform, szMeshFile)
        {
        }
        ~CInternalStaticObject3D() override = default;
    };

    // Without an object.
    CNativeOrvex_StaticObject3D() = default;
    // Deletes the object when no DisposeObject did.
    ~CNativeOrvex_StaticObject3D() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the object, then lets the engine dispose of the editor object.
    void DisposeObject() override;
    // The object (a CStaticObject3D*), or null.
    void* GetObject() const override { return static_cast<CStaticObject3D*>(m_pObject); }

    CStaticObject3D* GetStaticObject() const { return m_pObject; }
    // Places the mesh at the transform (as a loaded scene does), in place of the object held;
    // null leaves the editor object without one.
    void SetStaticObject(const OrvexMatrix4x4& mTransform, const char* szMeshFile);
    // The mesh's file name as a scene file holds it: one leading "/" or "\" removed, unless a
    // second "\" follows it (a network path).
    static const char* GetSceneMeshFileName(const char* szMeshFile);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's static-object container.
    void OnLoaded() override;

private:
    void DeleteObject();

    CInternalStaticObject3D* m_pObject = nullptr; // owned
};
