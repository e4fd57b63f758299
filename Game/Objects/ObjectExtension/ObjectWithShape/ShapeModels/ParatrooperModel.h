// The paratrooper's body: the parachuting pilot's skinned mesh with one animator whose sequence
// and position the paratrooper decides every frame. A pose (straight, steering left, steering
// right) is a sequence held at a position; changing pose first runs the old sequence back to its
// start, then starts the new one. Sequences the mesh lacks are reported and skipped.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CParatrooper;
class CSimpleSkeletonAnimator;

class CParatrooperModel : public CShapeModel
{
public:
    static constexpr const char* MODEL_FILE = "VorennaProject\\Models\\Characters\\Pilot_Jumper01.MODEL";
    // The position moves by at most this share of the sequence per second towards its target.
    static constexpr float APPROACH_RATE = 20.0f;
    static constexpr float APPROACH_LIMIT = 2.0f;
    // A sequence runs back to its start at this share of its length per second.
    static constexpr float REWIND_RATE = 2.0f;

    // The jumper's mesh for scene values 0 to 2 (any other value: none, reported), and its
    // animator.
    explicit CParatrooperModel(CParatrooper* pOwner);
    ~CParatrooperModel() override;

    // Starts sequence iIndex of the mesh's skeleton animation at position 0; nothing when it is
    // the present one; reported and skipped when the mesh has no such sequence.
    void PlaySequence(int iIndex);
    // Moves the sequence position towards fTarget (0 to 1) by at most the approach rate.
    void ApproachSequencePosition(float fTarget);
    // Runs the position back by the rewind rate; true (at 0) once it reaches the start.
    bool RewindSequence();
    // Kind 0 straight (sequence 7), 1 left (sequence 5), 2 right (sequence 3) held at fValue.
    void SetPose(int iKind, float fValue);

    int GetCurrentSequence() const { return m_iCurrentSequence; }
    int GetCurrentPose() const { return m_iCurrentPose; }
    CSimpleSkeletonAnimator* GetAnimator() const { return m_pAnimator; }
    // The animator's position over the sequence (0 to 1).
    float GetSequencePosition() const;

private:
    static float FrameTime();

    CSimpleSkeletonAnimator* m_pAnimator = nullptr; // owned
    int m_iCurrentSequence = 0;
    int m_iCurrentPose = 0;
};
