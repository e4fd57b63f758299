/*
 * Adds one held sound event to the engine's logo scene: Init runs the base sequence before
 * fetching it, and both DeInit and the destructor hand it to StopAndRelease.
 */
#include "Game/Scenes/FrontEnd/VNPellmarkLogoScene.h"

#include "Game/Scenes/FrontEnd/BeforeMenuSounds.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

VNPellmarkLogoScene::~VNPellmarkLogoScene() { BeforeMenuSounds::StopAndRelease(m_pLogoSound); }

void VNPellmarkLogoScene::Init()
{
    CPellmarkLogoScene::Init();
    m_pLogoSound = BeforeMenuSounds::GetEvent(BeforeMenuSounds::LOGO_EVENT, "VNPellmarkLogoScene::Init");
    if (m_pLogoSound)
        OrvexRunLog("company logos: sound %s held", BeforeMenuSounds::LOGO_EVENT);
}

void VNPellmarkLogoScene::DeInit()
{
    CPellmarkLogoScene::DeInit();
    BeforeMenuSounds::StopAndRelease(m_pLogoSound);
}
