// The editor object of a named box placed in a scene (a trigger zone, an area the game tests
// positions against): an object at the box's centre and the box itself, named after the
// editor object. Its fields after the entity's: the size along x, y and z (three floats); the
// box spans the size around the entity's position.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class OrvexNamedAabb3d;

class CNativeOrvex_AABox : public CNativeOrvex_Entity3D
{
public:
    // A CObject3D as its entity and an empty box without a name.
    CNativeOrvex_AABox();
    // Deletes the box (and the entity, when no DisposeObject did).
    ~CNativeOrvex_AABox() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the entity; the box stays until the editor object is deleted. The engine's own
    // disposal is not run.
    void DisposeObject() override;
    // The box (an OrvexNamedAabb3d*).
    void* GetObject() const override { return m_pBox; }

    OrvexNamedAabb3d* GetBox() const { return m_pBox; }
    // m, the box's extent along x, y and z.
    const OrvexVector3f& GetSize() const { return m_vSize; }
    // For the scene editor: the size a saved scene holds.
    void SetSize(const OrvexVector3f& vSize) { m_vSize = vSize; }

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's box container.
    void OnLoaded() override;

private:
    OrvexNamedAabb3d* m_pBox = nullptr; // owned
    OrvexVector3f m_vSize;
};
