/*
 * Keeps the achievements in an XML trophy file and announces unlocks with a pop-up made of the
 * engine's own 2D objects. RequestStats builds the pop-up, reads the file and becomes ready.
 * Unlock marks an entry in memory and hands its index to ShowAchievement, which shows it or queues
 * it while another is on screen; Update counts the display time down and brings up the next. The
 * queue and the icon textures refer to achievements by index, so all three are cleared together.
 * SaveTrophies writes the list back to the file.
 */
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem_W.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace
{
const char* const ICON_PATH_FORMAT = "TROPDIR/Icons/TROP%s.PNG";

// TinyXML returns null for a missing attribute; the empty text lets callers assign it or read its
// first character without a check.
const char* AttributeOrEmpty(const TiXmlElement& element, const char* szName)
{
    const char* szValue = element.Attribute(szName);
    return szValue ? szValue : "";
}
} // namespace

CTrophySystem_W::CTrophySystem_W()
    : m_sFileName(TROPHY_FILE), m_vAchievements(5, 1.5f), m_vIconTextures(5, 1.5f), m_vPopupQueue(5, 1.5f)
{
}

CTrophySystem_W::~CTrophySystem_W()
{
    // The pop-up goes first, so no sprite is left showing an icon texture when the textures are
    // deleted. DeleteAchievements then finds null sprites and skips them.
    DeletePopup();
    DeleteAchievements();
}

// The comparison is case-sensitive, and of entries with the same id the first is found.
int32_t CTrophySystem_W::FindAchievement(const char* szId) const
{
    if (!szId)
        return -1;
    for (int32_t i = 0; i < m_vAchievements.GetCount(); ++i)
        if (std::strcmp(m_vAchievements[i]->m_sId.GetBuffer(), szId) == 0)
            return i;
    return -1;
}

int32_t CTrophySystem_W::GradeOfType(const char* szType)
{
    // Only the first letter counts, in either case: "G" and "g" give 1, "Bx" gives 3, and a null,
    // empty or other type gives 0.
    switch (szType ? szType[0] : '\0')
    {
    case 'G':
    case 'g':
        return 1;
    case 'S':
    case 's':
        return 2;
    case 'B':
    case 'b':
        return 3;
    default:
        return 0;
    }
}

const CTrophySystem_W::SAchievement* CTrophySystem_W::GetAchievement(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vAchievements.GetCount())
        return nullptr;
    return m_vAchievements[iIndex];
}

void CTrophySystem_W::RequestStats()
{
    // The background sprite doubles as the sign that the pop-up exists, so repeated requests reuse
    // it and a request after ResetState builds it again.
    if (!m_pBackgroundSprite)
        BuildPopup();
    SetPopupVisible(false);
    m_fPopupTimeLeft = 0.0f;
    m_vPopupQueue.Clear();

    CDataFile file;
    if (!file.Open(m_sFileName.GetBuffer()))
    {
        ORVEX_REPORT_BAD_INPUT("CTrophySystem_W::RequestStats", m_sFileName.GetBuffer(),
                               "not found in the data; no achievements");
        DeleteAchievements();
    }
    else
    {
        const int64_t iSize = file.GetSize();
        if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_FILE_SIZE)
        {
            ORVEX_REPORT_BAD_INPUT("CTrophySystem_W::RequestStats", m_sFileName.GetBuffer(),
                                   "%lld bytes are more than the %zu a trophy file may hold; no achievements",
                                   static_cast<long long>(iSize), MAX_FILE_SIZE);
            DeleteAchievements();
        }
        else
        {
            // One byte more than the size, so that a file that grew since it was opened is caught.
            std::vector<char> vBytes(static_cast<size_t>(iSize) + 1);
            const size_t uRead = file.Read(vBytes.data(), vBytes.size());
            // A failed read leaves the previous list in place, so it is cleared here; a damaged
            // file ends with no achievements rather than old ones.
            if (!ReadTrophies(vBytes.data(), uRead, m_sFileName.GetBuffer()))
                DeleteAchievements();
        }
    }
    // Ready even when nothing could be loaded, so callers waiting for this state go on. Unlock
    // then finds no entry and reports the name.
    m_iState.store(TROPHY_STATE_READY);
}

// Builds the new list aside and swaps it in at the end. Each failure returns before the old list
// is touched.
bool CTrophySystem_W::ReadTrophies(const char* pBytes, size_t uSize, const char* szName)
{
    if (!szName)
        szName = "";
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return false;
    const TiXmlElement* pRoot = document.RootElement();
    if (!pRoot || std::strcmp(pRoot->Value(), "trophyconf") != 0)
    {
        ORVEX_REPORT_BAD_INPUT("CTrophySystem_W::ReadTrophies", szName,
                               "the root element is \"%s\", not \"trophyconf\"; not read", pRoot ? pRoot->Value() : "");
        return false;
    }
    // Counting first refuses an overlong file before any achievement is allocated. After this loop
    // there is no early return, so the raw pointers in vRead cannot be left behind.
    int32_t iCount = 0;
    for (const TiXmlElement* pTrophy = pRoot->FirstChildElement("trophy"); pTrophy;
         pTrophy = pTrophy->NextSiblingElement("trophy"))
    {
        if (++iCount > MAX_ACHIEVEMENTS)
        {
            ORVEX_REPORT_BAD_INPUT("CTrophySystem_W::ReadTrophies", szName,
                                   "more than %d achievements; not read", static_cast<int>(MAX_ACHIEVEMENTS));
            return false;
        }
    }

    CVectorSimple<SAchievement*> vRead(iCount > 0 ? iCount : 1, 1.5f);
    for (const TiXmlElement* pTrophy = pRoot->FirstChildElement("trophy"); pTrophy;
         pTrophy = pTrophy->NextSiblingElement("trophy"))
    {
        SAchievement* pAchievement = new SAchievement;
        pAchievement->m_sId = AttributeOrEmpty(*pTrophy, "id");
        pAchievement->m_sType = AttributeOrEmpty(*pTrophy, "ttype");
        pAchievement->m_iGrade = GradeOfType(pAchievement->m_sType.GetBuffer());
        // Only a capital T means unlocked: "TRUE" does, while "true", "1" or a missing attribute
        // leaves the achievement locked. FormatTrophies writes "TRUE" and "FALSE" to match.
        pAchievement->m_bUnlocked = AttributeOrEmpty(*pTrophy, "unlocked")[0] == 'T';
        pAchievement->m_sName = OrvexWideString::FromUtf8(AttributeOrEmpty(*pTrophy, "name"));
        // An id of "007" gives "TROPDIR/Icons/TROP007.PNG".
        pAchievement->m_sIconPath.Format(ICON_PATH_FORMAT, pAchievement->m_sId.GetBuffer());
        vRead.PushBack(pAchievement);
    }

    DeleteAchievements();
    m_vAchievements = std::move(vRead);
    // One empty slot per achievement keeps both lists the same length; ShowAchievement fills a
    // slot the first time it needs the icon.
    for (int32_t i = 0; i < m_vAchievements.GetCount(); ++i)
        m_vIconTextures.PushBack(nullptr);
    return true;
}

// Writes the attributes ReadTrophies reads. The grade and the icon path are left out because they
// are derived from the type and the id on loading. Linked elements belong to the document, which
// deletes them.
std::string CTrophySystem_W::FormatTrophies() const
{
    TiXmlDocument document;
    TiXmlElement* pRoot = new TiXmlElement("trophyconf");
    document.LinkEndChild(pRoot);
    for (const SAchievement* pAchievement : m_vAchievements)
    {
        TiXmlElement* pTrophy = new TiXmlElement("trophy");
        pTrophy->SetAttribute("id", pAchievement->m_sId.GetBuffer());
        pTrophy->SetAttribute("ttype", pAchievement->m_sType.GetBuffer());
        pTrophy->SetAttribute("unlocked", pAchievement->m_bUnlocked ? "TRUE" : "FALSE");
        pTrophy->SetAttribute("name", pAchievement->m_sName.ToUtf8().c_str());
        pRoot->LinkEndChild(pTrophy);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

bool CTrophySystem_W::SaveTrophies() const
{
    const std::string sText = FormatTrophies();
    if (!CDataFile::WriteWhole(m_sFileName.GetBuffer(), sText.data(), sText.size()))
    {
        ORVEX_REPORT("CTrophySystem_W::SaveTrophies", "Could not write %s", m_sFileName.GetBuffer());
        return false;
    }
    return true;
}

void CTrophySystem_W::Unlock(const char* szName)
{
    const int32_t iIndex = FindAchievement(szName);
    if (iIndex < 0)
    {
        ORVEX_REPORT("CTrophySystem_W::Unlock", "There is no achievement \"%s\" (%d known); nothing unlocked",
                     szName ? szName : "", m_vAchievements.GetCount());
        return;
    }
    SAchievement* pAchievement = m_vAchievements[iIndex];
    // An achievement already unlocked gets no second pop-up, but the check below still runs.
    if (!pAchievement->m_bUnlocked)
    {
        pAchievement->m_bUnlocked = true;
        ShowAchievement(iIndex);
    }
    // Starts at 1, so entry 0 has no say: with three entries, the functor fires once entries 1 and
    // 2 are unlocked. It fires again on later calls that name a known achievement, with null
    // instead of a name.
    for (int32_t i = 1; i < m_vAchievements.GetCount(); ++i)
        if (!m_vAchievements[i]->m_bUnlocked)
            return;
    m_UnlockedFunctor.Call(nullptr);
}

void CTrophySystem_W::Update(float fDt)
{
    // No time left means that no pop-up is showing, so there is nothing to count down.
    if (m_fPopupTimeLeft <= 0.0f)
        return;
    m_fPopupTimeLeft -= fDt;
    if (m_fPopupTimeLeft > 0.0f)
        return;
    // The time must be used up before ShowAchievement is called below, or it would queue the entry
    // again instead of showing it. Any overshoot is dropped, and the next pop-up gets its full
    // time.
    m_fPopupTimeLeft = 0.0f;
    SetPopupVisible(false);
    if (m_vPopupQueue.IsEmpty())
        return;
    const int32_t iNext = m_vPopupQueue[0];
    // Ordered removal keeps the pop-ups in the order of the unlocks: with 4, 7 and 2 waiting, 4 is
    // shown now and 7 next.
    m_vPopupQueue.RemoveAtOrdered(0);
    ShowAchievement(iNext);
}

// The index must be valid, as it is not checked here. Unlock takes it from FindAchievement, and
// queued indices are dropped whenever the list is cleared.
void CTrophySystem_W::ShowAchievement(int32_t iIndex)
{
    if (m_fPopupTimeLeft > 0.0f)
    {
        m_vPopupQueue.PushBack(iIndex);
        return;
    }
    const SAchievement* pAchievement = m_vAchievements[iIndex];
    // The icon is loaded on first show and kept for later; the list of textures owns it until
    // DeleteAchievements.
    if (!m_vIconTextures[iIndex])
        m_vIconTextures[iIndex] = new CTexture(pAchievement->m_sIconPath.GetBuffer(), false);
    if (m_pIconSprite)
        m_pIconSprite->GetMaterial()->SetTexture(m_vIconTextures[iIndex]);
    if (m_pNameText)
        m_pNameText->SetText(pAchievement->m_sName.GetBuffer());
    m_fPopupTimeLeft = POPUP_SECONDS;
    SetPopupVisible(true);
}

// The icon and the name are children of the background with offsets of their own, so only the
// background is placed in the corner.
void CTrophySystem_W::BuildPopup()
{
    m_pBackgroundTexture = new CTexture(BACKGROUND_FILE, false);

    m_pIconSprite = new CSprite2D;
    m_pIconSprite->SetSize(ICON_SIZE, ICON_SIZE);
    m_pIconSprite->SetPriority(ICON_PRIORITY);

    m_pBackgroundSprite = new CSprite2D;
    m_pBackgroundSprite->SetSize(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    m_pBackgroundSprite->SetPriority(BACKGROUND_PRIORITY);
    m_pBackgroundSprite->GetMaterial()->SetTexture(m_pBackgroundTexture);

    m_pFont = new CFont(FONT_FILE);
    m_pNameText = new CText2D;
    m_pNameText->SetFont(m_pFont);
    m_pNameText->SetPriority(NAME_PRIORITY);
    m_pNameText->SetPosition(NAME_X, 0.0f);
    m_pBackgroundSprite->AddChild(m_pNameText);

    m_pIconSprite->SetPosition(ICON_X, 0.0f);
    m_pBackgroundSprite->AddChild(m_pIconSprite);

    // The top right corner of the first screen.
    COrvexEngine* pEngine = GetOrvexEngine();
    const CScreen* pScreen = pEngine ? pEngine->GetRenderManager()->GetScreen(0) : nullptr;
    // Positions count from the screen's centre, so half the size reaches the corner and the
    // constants pull back from it: a 1280 by 720 screen gives 540, 270.
    if (pScreen)
        m_pBackgroundSprite->SetPosition(pScreen->GetWidth() * 0.5f - 100.0f, pScreen->GetHeight() * 0.5f - 90.0f);
    else
        ORVEX_REPORT("CTrophySystem_W::BuildPopup", "There is no first screen; the pop-up stays at the centre");
}

// Each part is checked because DeleteAchievements also comes here when the pop-up has already been
// deleted.
void CTrophySystem_W::SetPopupVisible(bool bVisible)
{
    if (m_pIconSprite)
        m_pIconSprite->SetVisible(bVisible);
    if (m_pBackgroundSprite)
        m_pBackgroundSprite->SetVisible(bVisible);
    if (m_pNameText)
        m_pNameText->SetVisible(bVisible);
}

void CTrophySystem_W::ResetState()
{
    // Both the list and the pop-up are dropped, so RequestStats must run again before anything can
    // be unlocked or shown.
    m_iState.store(TROPHY_STATE_IDLE);
    DeleteAchievements();
    DeletePopup();
}

void CTrophySystem_W::DeleteAchievements()
{
    // The icon sprite no longer shows an icon about to go.
    if (m_pIconSprite)
        m_pIconSprite->GetMaterial()->SetTexture(nullptr);
    for (SAchievement* pAchievement : m_vAchievements)
        delete pAchievement;
    m_vAchievements.Clear();
    for (CTexture* pTexture : m_vIconTextures)
        delete pTexture;
    m_vIconTextures.Clear();
    // Queued indices point into the list just emptied; left here, they would make a later Update
    // read past its end.
    m_vPopupQueue.Clear();
    m_fPopupTimeLeft = 0.0f;
    SetPopupVisible(false);
}

void CTrophySystem_W::DeletePopup()
{
    // The text and the sprites before the font and the texture they show.
    delete m_pNameText;
    m_pNameText = nullptr;
    delete m_pIconSprite;
    m_pIconSprite = nullptr;
    delete m_pBackgroundSprite;
    // Nulling matters beyond the delete: RequestStats rebuilds the pop-up only when this pointer
    // is null, and SetPopupVisible tests it before use.
    m_pBackgroundSprite = nullptr;
    delete m_pFont;
    m_pFont = nullptr;
    delete m_pBackgroundTexture;
    m_pBackgroundTexture = nullptr;
    m_fPopupTimeLeft = 0.0f;
    m_vPopupQueue.Clear();
}
