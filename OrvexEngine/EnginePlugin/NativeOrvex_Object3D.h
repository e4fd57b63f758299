// The editor object of a renderable object placed in a scene: a CObject3D showing a model.
// Its fields after the entity's: a byte (has model) and, when it is not 0, the model's file
// name (string).
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"

class CModel3D;
class CObject3D;

class CNativeOrvex_Object3D : public CNativeOrvex_Entity3D
{
public:
    // A CObject3D as its entity; no model.
    CNativeOrvex_Object3D();
    // Deletes the model and the object when no DisposeObject did.
    ~CNativeOrvex_Object3D() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the model, then the object, then lets the engine dispose of the editor object.
    void DisposeObject() override;
    // The object (a CObject3D*), or null.
    void* GetObject() const override { return m_pObject; }

    CObject3D* GetObject3D() const { return m_pObject; }
    CModel3D* GetModel() const { return m_pModel; }
    // Loads the model file (as a loaded scene does) and shows it, in place of the model held;
    // null or "" leaves the object without a model.
    void SetModel(const char* szFileName);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's object container.
    void OnLoaded() override;

private:
    void DeleteModel();

    CObject3D* m_pObject = nullptr; // the entity, as an object
    CModel3D* m_pModel = nullptr;   // owned
};
