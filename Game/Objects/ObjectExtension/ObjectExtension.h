// The root of the object extensions: small mix-in bases through which an interactive object
// holds one "model" of another kind (a shape, a sound, a control, turrets, an explosion, a
// physics body) and updates it from its own per-frame update. The extension does not own its
// model: the owner sets it up and deletes it.
#pragma once

template <class TOwner, class TModel>
class CObjectExtension
{
public:
    explicit CObjectExtension(TOwner* pOwner) : m_pOwner(pOwner) {}
    virtual ~CObjectExtension() = default;

    virtual TModel* GetModel() { return m_pModel; }
    virtual void SetModel(TModel* pModel) { m_pModel = pModel; }
    virtual TOwner* GetOwner() { return m_pOwner; }
    virtual void OnExtensionFirst() {}
    virtual void OnExtensionSecond() {}
    virtual void Update(float fDeltaTime) = 0;

protected:
    TOwner* m_pOwner;            // not owned
    TModel* m_pModel = nullptr;  // not owned
};
