/*
 * Plays the jumper's skeleton sequences and moves their position by hand, frame by frame. SetPose
 * is the main path: it eases the position while the wanted sequence is current, and otherwise
 * rewinds the old one before PlaySequence starts the new one. Steps are scaled by the session's
 * frame time, so SetPose has to be called every frame for a pose to progress.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ParatrooperModel.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

CParatrooperModel::CParatrooperModel(CParatrooper* pOwner) : CShapeModel(pOwner)
{
    const int32_t iSceneValue = pOwner->GetDesc().m_iSceneValue;
    if (iSceneValue >= 0 && iSceneValue <= 2)
        m_pModel = LoadMesh(MODEL_FILE, 1);
    else
        ORVEX_REPORT("CParatrooperModel::CParatrooperModel", "no jumper mesh for scene value %d\n", iSceneValue);
    Show(m_pModel);
    m_pAnimator = new CSimpleSkeletonAnimator(this);
}

CParatrooperModel::~CParatrooperModel()
{
    delete m_pAnimator;
    m_pAnimator = nullptr;
    DeleteMeshes();
}

float CParatrooperModel::FrameTime()
{
    // Without global data the frame time is 0 and positions hold still.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f;
}

void CParatrooperModel::PlaySequence(int iIndex)
{
    if (iIndex == m_iCurrentSequence)
        return;
    CSkeletonAnimation* pAnimation = m_pModel ? m_pModel->GetAnimation() : nullptr;
    if (!pAnimation || iIndex < 0 || iIndex >= pAnimation->GetSequencesCount())
    {
        ORVEX_REPORT("CParatrooperModel::PlaySequence", "%s has no sequence %d; the pose stays\n",
                     m_pModel ? m_pModel->GetFileName() : "no mesh", iIndex);
        return;
    }
    m_iCurrentSequence = iIndex;
    m_pAnimator->SetSequence(pAnimation->GetSequence(static_cast<int32_t>(iIndex)));
    m_pAnimator->SetCurrentSequencePosition(0.0f);
}

float CParatrooperModel::GetSequencePosition() const { return m_pAnimator->GetCurrentSequencePosition(); }

void CParatrooperModel::ApproachSequencePosition(float fTarget)
{
    const float fPosition = GetSequencePosition();
    // Far from the target the speed is capped: from 0.5 towards 1, 0.5 x 20 = 10 is cut to 2 per
    // second. Closer than 0.1 it eases out, so 0.05 away gives 1 per second.
    const float fStep = std::clamp((fTarget - fPosition) * APPROACH_RATE, -APPROACH_LIMIT, APPROACH_LIMIT);
    m_pAnimator->SetCurrentSequencePosition(std::clamp(fPosition + fStep * FrameTime(), 0.0f, 1.0f));
}

bool CParatrooperModel::RewindSequence()
{
    const float fPosition = GetSequencePosition() - REWIND_RATE * FrameTime();
    if (fPosition < 0.0f)
    {
        m_pAnimator->SetCurrentSequencePosition(0.0f);
        return true;
    }
    m_pAnimator->SetCurrentSequencePosition(fPosition);
    return false;
}

void CParatrooperModel::SetPose(int iKind, float fValue)
{
    static const int POSE_SEQUENCES[3] = {7, 5, 3};
    if (iKind < 0 || iKind > 2)
        return;
    const int iSequence = POSE_SEQUENCES[iKind];
    if (iSequence == m_iCurrentSequence)
    {
        ApproachSequencePosition(fValue);
        return;
    }
    // A rewind from 0.8 takes about 0.4 s, and fValue is ignored meanwhile. GetCurrentPose keeps
    // giving the old pose until the new sequence is started.
    if (RewindSequence())
    {
        PlaySequence(iSequence);
        m_iCurrentPose = iKind;
    }
}
