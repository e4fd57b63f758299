// The physics extension: the object's physics body, simulated between StartSimulation and
// StopSimulation (the owners and their controls decide when).
#pragma once

#include "Game/Objects/ObjectExtension/ObjectExtension.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <utility>

// What a body is given when its simulation starts.
struct SPhysicSimulationDesc
{
    OrvexVector3f m_vLinearVelocity;  // (0, 0, 0, 1)
    OrvexVector3f m_vAngularVelocity; // (0, 0, 0, 1)
    float m_fMass = 1000.0f;
    float m_fFactor = 1.0f;
    float m_fUnset = 0.0f; // not set by the extension
    float m_fFirstCoefficient = 0.95f;
    float m_fSecondCoefficient = 0.95f;
};

template <class TOwner, class TModel>
class TObjectWithPhysicSimulation : public CObjectExtension<TOwner, TModel>
{
public:
    explicit TObjectWithPhysicSimulation(TOwner* pOwner) : CObjectExtension<TOwner, TModel>(pOwner) {}

    void Update(float /*fDeltaTime*/) override {}

    virtual void StartSimulation(const OrvexVector3f& vLinearVelocity, const OrvexVector3f& vAngularVelocity)
    {
        SPhysicSimulationDesc desc;
        desc.m_vLinearVelocity = vLinearVelocity;
        desc.m_vAngularVelocity = vAngularVelocity;
        this->m_pModel->StartSimulation(desc);
        m_bSimulating = true;
    }
    virtual void StopSimulation()
    {
        this->m_pModel->StopSimulation();
        m_bSimulating = false;
    }
    virtual OrvexVector3f GetSimulatedPosition() { return this->m_pModel->GetSimulatedPosition(); }
    // Whatever the model gives for the body's rotation (a vehicle's body: its rotation matrix).
    virtual auto GetSimulatedRotation() -> decltype(std::declval<TModel&>().GetSimulatedRotation())
    {
        return this->m_pModel->GetSimulatedRotation();
    }

    bool IsSimulating() const { return m_bSimulating; }

protected:
    bool m_bSimulating = false;
};
