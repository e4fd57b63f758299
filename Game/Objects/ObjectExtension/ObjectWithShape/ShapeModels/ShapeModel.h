// The visual model of an interactive object: its meshes (intact, low detail, wreck), switched
// by the object's state and detail. Each kind of object has its own model derived from it.
// The owner creates and deletes it.
//
// The meshes and their switching come with the objects' visual models; until then a shape
// model is its owner and its state.
#pragma once

class CInteractiveObject;

class CShapeModel
{
public:
    explicit CShapeModel(CInteractiveObject* pOwner) : m_pOwner(pOwner) {}
    virtual ~CShapeModel() = default;
    CShapeModel(const CShapeModel&) = delete;
    CShapeModel& operator=(const CShapeModel&) = delete;

    virtual void Update(float /*fDeltaTime*/) {}
    virtual void SetModelState(int iState) { m_iState = iState; }

    CInteractiveObject* GetOwner() const { return m_pOwner; }
    int GetModelState() const { return m_iState; }

protected:
    CInteractiveObject* m_pOwner; // not owned
    int m_iState = 0;
};
