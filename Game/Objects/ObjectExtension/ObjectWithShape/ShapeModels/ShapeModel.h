// The visible body of an interactive object: a 3D object attached to its owner as a child that
// shows the owner's intact, low-detail or wreck mesh and drives the body's effects. The owner
// creates it, updates it through its shape extension, switches it with its enabling and, for
// vehicles, its detail per screen; the model follows the owner's destroyed event itself (the
// wreck). Meshes are loaded at construction by the subclasses, which own and delete them; a
// null mesh shows nothing. The mesh shown is the body the bullets' hit tests meet: showing
// another one tells the owner its hit-test shape changed.
#pragma once

#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CInteractiveObject;
class CModel3D;
class CTexture;

class CShapeModel : public CObject3D
{
public:
    enum EModelState : int
    {
        MODEL_INTACT = 0,
        MODEL_DESTROYED = 2,
    };

    // Intact, no meshes; follows the owner's destroyed event and becomes the owner's child.
    explicit CShapeModel(CInteractiveObject* pOwner);
    // Leaves the owner's event; the 3D object leaves the owner.
    ~CShapeModel() override;

    // Shows or hides the body, then OnActiveChanged.
    void SetActive(bool bActive) override;

    // SetModelState(2).
    virtual void OnOwnerDestroyed(CInteractiveObject* pOwner);
    virtual void Update(float /*fDeltaTime*/) {}
    virtual int GetModelState() const { return m_eModelState; }
    // 0 shows the intact mesh, 2 the wreck; the same state or any other value changes nothing.
    virtual void SetModelState(int iState);
    // Far: the low-detail mesh; near: the intact one. The state is not touched.
    virtual void SetLowDetail(bool bFar);
    virtual CObject3D* GetObject3D() { return this; }
    virtual void OnActiveChanged(bool /*bActive*/) {}
    // The model's own burning effects of a wreck (on at first): a mission that holds the
    // number of burning wrecks of a group switches the oldest off.
    virtual void SetEffectEnabled(bool bEnabled) { m_bEffectEnabled = bEnabled; }
    bool IsEffectEnabled() const { return m_bEffectEnabled; }

    CInteractiveObject* GetOwner() const { return m_pOwner; }
    CModel3D* GetIntactModel() const { return m_pModel; }
    CModel3D* GetLowDetailModel() const { return m_pLowDetailModel; }
    CModel3D* GetDestroyedModel() const { return m_pDestroyedModel; }
    // The bounding box of the mesh shown, in the owner's frame (what the bullets' hit tests
    // meet); false while no mesh is shown.
    bool GetShownMeshBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const;

    // A mesh of the file, loaded with the renderer's model-loading flag raised; null for a null
    // or empty name.
    static CModel3D* LoadMesh(const char* szFileName, int iFlag = 0);
    // Gives the material of the mesh the texture, when the mesh, the index and the texture are
    // good; otherwise reports what is wrong and changes nothing. True when it was set.
    static bool SetMaterialTexture(CModel3D* pMesh, int iMaterial, CTexture* pTexture, const char* szWhat);
    // The file name of the texture of the mesh's material with szFrom replaced by szTo; empty
    // (reported) when the mesh, the index or the texture is missing or the name lacks szFrom.
    static OrvexString SwappedTextureName(CModel3D* pMesh, int iMaterial, const char* szFrom, const char* szTo);

protected:
    // Shows the mesh (the 3D object's current model); a different mesh than the one shown
    // tells the owner that its hit-test shape changed.
    void Show(CModel3D* pMesh);
    // Drops the current mesh and deletes the three meshes (subclass destructors).
    void DeleteMeshes();

    int m_eModelState = MODEL_INTACT;
    CInteractiveObject* m_pOwner;         // not owned
    CModel3D* m_pModel = nullptr;         // owned
    CModel3D* m_pLowDetailModel = nullptr; // owned
    CModel3D* m_pDestroyedModel = nullptr; // owned
    bool m_bEffectEnabled = true;
};
