/*
 * Picks the installation message as a UTF-16 line. The member function asks the engine's OS
 * manager for region and language and passes them to the static one, which does the choosing and
 * can be called without an engine. Both return pointers to constant arrays, so callers never free
 * the text and may keep it.
 */
#include "Game/Scenes/FrontEnd/InstallScene.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const char16_t kEnglish[] = u"Skarrow installation in progress...";
const char16_t kFrench[] = u"Installation de Skarrow en cours...";
const char16_t kGerman[] = u"Skarrow wird installiert ...";
const char16_t kSpanish[] = u"Instalación de Skarrow en curso...";
const char16_t kItalian[] = u"Installazione di Skarrow in corso...";
const char16_t kPolish[] = u"Trwa instalacja Skarrow...";
} // namespace

const char16_t* CInstallScene::GetInstallMessage(int32_t iRegion, int32_t iLanguage)
{
    if (iRegion == 0)
    {
        switch (iLanguage)
        {
        case COSManager::LANGUAGE_FRENCH: return kFrench;
        case COSManager::LANGUAGE_GERMAN: return kGerman;
        case COSManager::LANGUAGE_SPANISH: return kSpanish;
        case COSManager::LANGUAGE_ITALIAN: return kItalian;
        case COSManager::LANGUAGE_POLISH: return kPolish;
        default: return kEnglish;
        }
    }
    if (iRegion == 1)
    {
        // This region has fewer lines than region 0: German gives the German line there but the
        // English one here.
        switch (iLanguage)
        {
        case COSManager::LANGUAGE_FRENCH: return kFrench;
        case COSManager::LANGUAGE_SPANISH: return kSpanish;
        default: return kEnglish;
        }
    }
    // A region without lines of its own still gets a line to show.
    ORVEX_REPORT("CInstallScene::GetInstallMessage", "Unknown region ! (%d); the English line is given", iRegion);
    return kEnglish;
}

const char16_t* CInstallScene::GetInstallMessage() const
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    // Returning here, instead of passing on a made-up region, avoids the unknown-region report
    // when there is no OS manager to ask.
    if (!pOS)
        return kEnglish;
    return GetInstallMessage(pOS->GetRegion(), pOS->GetLanguage());
}
