// The 3D engine's input map: a table of the program's own control indices, each bound to one
// or more device controls (its alternatives). Reading a control index gives the largest value
// of its bound device controls, from 0 to 1. A value below a binding's dead zone reads as 0,
// so that a stick resting slightly off centre or a trigger brushed lightly stays at rest.
#pragma once

#include <vector>

class IVInputDevice;

class VInputMap
{
public:
    // iNumControls indices, each with iNumAlternatives bindings.
    VInputMap(int iNumControls, int iNumAlternatives);

    int GetNumControls() const { return m_iNumControls; }
    int GetNumAlternatives() const { return m_iNumAlternatives; }

    // Binds control index iControlIndex to control iDeviceControl of the device. iAlternative
    // -1 takes the first free alternative; 0 or more replaces that alternative. Values below
    // fDeadZone read as 0; bInvert reads 1 - value instead. The alternative used is written
    // to piAlternativeResult when it is not null and returned; -1 when the index or
    // alternative is out of range or no alternative is free (nothing is bound then).
    int MapInputDeviceControlValue(int iControlIndex, int iAlternative, IVInputDevice& device, int iDeviceControl,
                                   float fDeadZone = 0.0f, int* piAlternativeResult = nullptr, bool bInvert = false);

    // Drops every binding of a control index.
    void UnmapControl(int iControlIndex);

    // The value of a control index, 0 to 1: the largest of its bindings, 0 when unbound or
    // out of range.
    float GetValue(int iControlIndex) const;

private:
    struct SBinding
    {
        IVInputDevice* m_pDevice = nullptr;  // null: alternative free
        int m_iDeviceControl = 0;
        float m_fDeadZone = 0.0f;
        bool m_bInvert = false;
    };

    int m_iNumControls;
    int m_iNumAlternatives;
    std::vector<SBinding> m_Bindings;  // control index * alternatives + alternative
};
