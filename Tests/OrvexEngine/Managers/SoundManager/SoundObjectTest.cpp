// Sound objects: taking and giving back events, fades, pitch, the end notice (never to an
// object that is gone), deferred events, and 3D positions that follow an entity.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundObject_XPW.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/FMOD/FmodEvent.h"

using namespace SoundManagerTestSupport;

namespace
{
// Counts the end notices it is given.
class CEndListener
{
public:
    // Bound through GetEndFunctor, it keeps the count and the last sender, so a test can check
    // both how often the notice came and which object it named.
    void OnEnd(ISoundObject* pObject)
    {
        ++m_iEnds;
        m_pLast = pObject;
    }
    int m_iEnds = 0;
    // Compared by address only, so it may outlast the object it points to.
    ISoundObject* m_pLast = nullptr;
};

// The two helpers read the event instances themselves through FmodTestAccess, so a test can
// compare what an object remembers with what really reached its event.
class SoundObjectTest : public CSoundManagerFixture
{
protected:
    // Returns the one sounding instance of an event. A count other than one fails the test but
    // does not stop it, as EXPECT goes on, so with no instance a default view is returned instead
    // of indexing an empty vector.
    static FmodTestAccess::SInstanceView Only(const char* szEvent)
    {
        const std::vector<FmodTestAccess::SInstanceView> vViews = Sounding(szEvent);
        EXPECT_EQ(vViews.size(), 1u) << szEvent;
        return vViews.empty() ? FmodTestAccess::SInstanceView() : vViews[0];
    }
    // Instances of the event holding a handle, sounding or not.
    static std::vector<FmodTestAccess::SInstanceView> Held(const char* szEvent)
    {
        std::vector<FmodTestAccess::SInstanceView> vHeld;
        // A serial other than 0 marks an instance whose handle is out. This also finds an event
        // that was prepared but not played, which Sounding would not show.
        for (const FmodTestAccess::SInstanceView& view : FmodTestAccess::GetInstances())
            if (view.m_sEvent == szEvent && view.m_uSerial != 0)
                vHeld.push_back(view);
        return vHeld;
    }
};
} // namespace

TEST_F(SoundObjectTest, CreationRefusesNamesAndEventsThatCannotBeHad)
{
    CSoundManager* pSound = Start();
    EXPECT_EQ(pSound->CreateSoundObject(nullptr, false, false), nullptr);
    // The second argument asks for a deferred object. An empty name is refused even then, whereas
    // an unknown event is refused only when it has to be taken at once.
    EXPECT_EQ(pSound->CreateSoundObject("", true, false), nullptr);
    EXPECT_EQ(pSound->CreateSoundObject("hits/none", false, false), nullptr);
    // A refused creation must leave no half-made object in the count.
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
    // Deferred: valid without an event until it plays.
    std::unique_ptr<ISoundObject> spDeferred(pSound->CreateSoundObject("hits/none", true, false));
    ASSERT_TRUE(spDeferred);
    // Play is the moment a deferred object looks for its event. The failure is reported by the
    // return value and the object stays usable, its getters falling back to the name "error" and
    // to 1 for volume and pitch.
    EXPECT_FALSE(spDeferred->Play());
    EXPECT_STREQ(dynamic_cast<CSoundObject_XPW*>(spDeferred.get())->GetEventName().GetBuffer(), "error");
    EXPECT_FLOAT_EQ(spDeferred->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(spDeferred->GetPitch(), 1.0f);
    EXPECT_FALSE(spDeferred->KeyOff("collision progress"));
}

TEST_F(SoundObjectTest, FadeInRisesLinearlyToTheEventsVolumeTimesTheFactor)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("music/theme_a", false, false));
    ASSERT_TRUE(spObject);
    // The target is 0.5 times the event's own volume and comes to 0.4, so that volume is 0.8. Over
    // 2 s the volume rises by 0.2 per second: 0.1 after 0.5 s and 0.3 after 1.5 s.
    EXPECT_TRUE(spObject->PlayWithFadeIn(2.0f, 0.5f));
    // The volume is 0 before the first update, so nothing is heard at full level ahead of the
    // fade.
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.1f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.3f);
    // This makes 2.5 s in all, past the 2 s of the fade: the volume must stop at 0.4 instead of
    // running on to 0.5, and the fade state must clear.
    Step(1.0f);
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.4f);
    EXPECT_EQ(dynamic_cast<CSoundObject_XPW*>(spObject.get())->GetFadeState(), CSoundObject_XPW::FADE_NONE);

    // The fade-out starts from the current 0.4, so half of its 1 s leaves 0.2.
    spObject->FadeOut(1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.2f);
    EXPECT_TRUE(spObject->IsPlaying());
    // The fade has now run 1.1 s of its 1 s, so the volume is held at 0 and does not become
    // negative.
    Step(0.6f);
    EXPECT_FLOAT_EQ(spObject->GetVolume(), 0.0f);
    EXPECT_FALSE(spObject->IsPlaying()) << "stopped at once when the fade-out ends";
}

TEST_F(SoundObjectTest, PitchOneIsUnchangedAndOtherValuesComeBack)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("hits/loop", false, false));
    spObject->Play();
    // The pitch is a plain factor on the event's speed: 1 leaves the speed at 1, and 1.5 must
    // arrive as 1.5 without being converted to another scale.
    spObject->SetPitch(1.0f);
    EXPECT_FLOAT_EQ(Only("hits/loop").m_fSpeed, 1.0f);
    spObject->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(spObject->GetPitch(), 1.5f);
    EXPECT_FLOAT_EQ(Only("hits/loop").m_fSpeed, 1.5f);
}

TEST_F(SoundObjectTest, PauseAndMuteAreRememberedOnlyWhileAnEventIsHeld)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("hits/loop", true, false));
    // The object is deferred and has no event yet. The request is dropped and not kept for later,
    // which is why it is made again after Play.
    spObject->SetPaused(true);
    EXPECT_FALSE(spObject->IsPaused()) << "no event: nothing to pause";
    spObject->Play();
    spObject->SetPaused(true);
    EXPECT_TRUE(spObject->IsPaused());
    EXPECT_TRUE(Only("hits/loop").m_bPaused);
    // Set behind its back: a second SetPaused(true) does not reach the event again.
    dynamic_cast<CSoundObject_XPW*>(spObject.get())->GetEvent()->setPaused(false);
    // The object already remembers being paused and returns early, so the event stays unpaused as
    // set from outside. Code that pauses the event directly therefore gets out of step with its
    // object.
    spObject->SetPaused(true);
    EXPECT_FALSE(Only("hits/loop").m_bPaused);
    spObject->SetMute(true);
    EXPECT_TRUE(Only("hits/loop").m_bMute);
    // Nothing is checked after this call; it only has to return.
    spObject->SetParameter("throttle", 0.5f);
    spObject->Stop(true);
}

TEST_F(SoundObjectTest, KeyOffReleasesTheSustainOfANamedParameter)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject3D> spEngine(pSound->CreateSoundObject3DAtPosition("planes/engine", OrvexVector3f(), false, false));
    spEngine->Play();
    spEngine->SetParameter("throttle", 0.75f);
    const FmodTestAccess::SInstanceView view = Only("planes/engine");
    // An assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(view.m_vParameters.size(), 2u);
    EXPECT_FLOAT_EQ(view.m_vParameters[0].second, 0.75f);
    // A parameter that exists can refuse the key-off just as an unknown name does; only a true
    // result means that a sustain was let go.
    EXPECT_FALSE(spEngine->KeyOff("throttle"));
    EXPECT_FALSE(spEngine->KeyOff("no such parameter"));
    EXPECT_TRUE(spEngine->KeyOff("collision progress"));
    // The release does not stop the event inside KeyOff. It runs out in the update that follows.
    Step(0.1f);
    EXPECT_FALSE(spEngine->IsPlaying());
}

TEST_F(SoundObjectTest, TheEndNoticeReachesAPlayingObjectWithItself)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("hits/small", false, false));
    CEndListener listener;
    spObject->GetEndFunctor().Bind(&listener, &CEndListener::OnEnd);
    spObject->Play();
    // The event ends somewhere between 0.5 s and 1.1 s: the first step must bring no notice, and
    // the second must bring exactly one, sent from within the update.
    Step(0.5f);
    EXPECT_EQ(listener.m_iEnds, 0);
    Step(0.6f);
    EXPECT_EQ(listener.m_iEnds, 1);
    EXPECT_EQ(listener.m_pLast, spObject.get());
}

// An object that hands its event back, in each of the three ways, is told nothing more, and a
// deleted object is never reached, though its event sounds on.
TEST_F(SoundObjectTest, AnObjectThatHandsItsEventBackIsToldNothingMore)
{
    CSoundManager* pSound = Start();
    CEndListener listener;
    // Way 0 calls Release, way 1 calls Unprepare and way 2 only deletes. The delete follows in the
    // first two ways as well, so the destructor also meets an object that no longer holds an
    // event.
    for (int iWay = 0; iWay < 3; ++iWay)
    {
        ISoundObject* pObject = pSound->CreateSoundObject("hits/small", false, false);
        ASSERT_NE(pObject, nullptr);
        pObject->GetEndFunctor().Bind(&listener, &CEndListener::OnEnd);
        pObject->Play();
        if (iWay == 0)
            pObject->Release();
        else if (iWay == 1)
            pObject->Unprepare();
        delete pObject;
    }
    EXPECT_EQ(Sounding("hits/small").size(), 3u) << "released events sound on";
    // The callback has to be off the event by now: the objects are deleted, and a callback left
    // behind would reach freed memory when the event ends.
    for (const FmodTestAccess::SInstanceView& view : Sounding("hits/small"))
        EXPECT_FALSE(view.m_bHasCallback);
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
    // All three events end within this step, with their former objects gone, and the listener must
    // hear of none of them.
    Step(1.1f);
    EXPECT_TRUE(Sounding("hits/small").empty());
    EXPECT_EQ(listener.m_iEnds, 0);
}

// The sound system counts the voices its objects give up, one each time: a held event stopped,
// an event that finished (told to an object waiting for its end), a deferred object's event
// stopped and handed back. A stop with no event counts nothing.
TEST_F(SoundObjectTest, EachVoiceAnObjectGivesUpIsCountedOnce)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spHeld(pSound->CreateSoundObject("hits/loop", false, false));
    std::unique_ptr<ISoundObject> spFinishing(pSound->CreateSoundObject("hits/small", false, false));
    std::unique_ptr<ISoundObject> spDeferred(pSound->CreateSoundObject("hits/small", true, false));
    std::unique_ptr<ISoundObject> spSilent(pSound->CreateSoundObject("hits/small", true, false));
    ASSERT_TRUE(spHeld && spFinishing && spDeferred && spSilent);
    // The count belongs to the sound system and not to one object, so each part below compares it
    // with a value read just before.
    uint64_t uFreed = pSound->GetFreedVoiceCount();

    ASSERT_TRUE(spHeld->Play());
    spHeld->Stop(true);
    EXPECT_EQ(pSound->GetFreedVoiceCount(), uFreed + 1) << "a held event stopped";
    uFreed = pSound->GetFreedVoiceCount();

    CEndListener listener;
    // The listener makes this the case of an object that is told of its event's end, without any
    // Stop.
    spFinishing->GetEndFunctor().Bind(&listener, &CEndListener::OnEnd);
    ASSERT_TRUE(spFinishing->Play());
    Step(0.5f);
    Step(0.6f);
    ASSERT_EQ(listener.m_iEnds, 1);
    EXPECT_EQ(pSound->GetFreedVoiceCount(), uFreed + 1) << "an event that finished";
    uFreed = pSound->GetFreedVoiceCount();

    ASSERT_TRUE(spDeferred->Play());
    // Two things happen here, the stop and the handing back of the event, yet only one voice may
    // be counted.
    spDeferred->Stop(true);
    EXPECT_EQ(pSound->GetFreedVoiceCount(), uFreed + 1) << "a deferred object's event handed back";

    // This object never played. uFreed was not read again after the previous part, so an expected
    // uFreed + 1 means that the count did not move.
    spSilent->Stop(true);
    EXPECT_EQ(pSound->GetFreedVoiceCount(), uFreed + 1) << "no event, no voice";
}

TEST_F(SoundObjectTest, ADeferredObjectGivesAnEndedEventBackAndPlaysAgainWithANewOne)
{
    CSoundManager* pSound = Start();
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("hits/small", true, false));
    CSoundObject_XPW* pXpw = dynamic_cast<CSoundObject_XPW*>(spObject.get());
    EXPECT_EQ(pXpw->GetEvent(), nullptr);
    // An object counts as active only while it holds an event, so a deferred one is not counted
    // until Play.
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
    ASSERT_TRUE(spObject->Play());
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 1);
    // The serial is copied because the handle itself will be given back before the comparison.
    const uint32_t uFirst = pXpw->GetEvent()->GetSerial();
    Step(1.1f); // the event ends within this update
    // An ended event is still held after the update in which it ended. The object notices at its
    // own next update, so GetEvent may return an event that no longer sounds.
    EXPECT_NE(pXpw->GetEvent(), nullptr);
    Step(0.1f); // and the object gives it back at the next
    EXPECT_EQ(pXpw->GetEvent(), nullptr);
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
    ASSERT_TRUE(spObject->Play());
    // A different serial proves that Play took a new event and did not restart the ended one.
    EXPECT_NE(pXpw->GetEvent()->GetSerial(), uFirst);

    spObject->Stop(true);
    EXPECT_EQ(pXpw->GetEvent(), nullptr) << "a deferred object gives its event back on Stop";
    // Prepare takes an event without playing it, so the check counts held instances and not
    // sounding ones.
    spObject->Prepare();
    EXPECT_NE(pXpw->GetEvent(), nullptr);
    EXPECT_EQ(Held("hits/small").size(), 1u);
    spObject->Unprepare();
    EXPECT_EQ(pXpw->GetEvent(), nullptr);
}

// A deferred object whose event still loads (taken without blocking, from a bank not read yet)
// keeps it through the update of its first frame: it plays, and it can be stopped.
TEST_F(SoundObjectTest, ADeferredObjectKeepsAnEventStillLoading)
{
    CSoundManager* pSound = Start();
    // The last argument asks for the event to be taken without blocking, so Play can succeed while
    // the event is still loading.
    std::unique_ptr<ISoundObject> spObject(pSound->CreateSoundObject("planes/shot", true, true));
    CSoundObject_XPW* pXpw = dynamic_cast<CSoundObject_XPW*>(spObject.get());
    ASSERT_TRUE(spObject->Play());
    ASSERT_NE(pXpw->GetEvent(), nullptr);
    // An update gives back events that have ended. An event still loading must not be mistaken for
    // one of those, or the sound would be lost before it was ever heard.
    Step(0.1f);
    EXPECT_NE(pXpw->GetEvent(), nullptr);
    EXPECT_TRUE(spObject->IsPlaying());
    spObject->Stop(true);
    EXPECT_TRUE(Sounding("planes/shot").empty());
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 0);
}

TEST_F(SoundObjectTest, AnEventTakenOverByAnotherPlayerIsTakenAnewOnPlay)
{
    CSoundManager* pSound = Start();
    // The project allows the event a single instance at a time, so two objects have to compete for
    // it. The test runs no update, so neither loses it by the event running out.
    WriteText("Sound/Single.fev", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent one length=5 maxplaybacks=1\n");
    // The fixture's project has to go first, so that g/one is looked up in the new one.
    pSound->UnloadProject();
    pSound->LoadProject("Sound/Single.fev");
    std::unique_ptr<ISoundObject> spFirst(pSound->CreateSoundObject("g/one", false, false));
    spFirst->Play();
    std::unique_ptr<ISoundObject> spSecond(pSound->CreateSoundObject("g/one", false, false));
    spSecond->Play();
    EXPECT_FALSE(spFirst->IsPlaying()) << "its one instance went to the second object";
    // Play notices that the handle was taken away and fetches the instance again, which takes it
    // from the second object in turn.
    EXPECT_TRUE(spFirst->Play());
    EXPECT_TRUE(spFirst->IsPlaying());
    EXPECT_FALSE(spSecond->IsPlaying());
    // Losing the instance does not take an object out of the count: both are active although only
    // one sounds.
    EXPECT_EQ(Impl()->GetActiveSoundObjectCount(), 2);
}

TEST_F(SoundObjectTest, AFollowedEntityGivesPositionAndVelocityOnlyWhenItMoves)
{
    CSoundManager* pSound = Start();
    // Declared before the object that points to it, so on any way out of the test the entity is
    // destroyed last.
    CEntity3D entity;
    entity.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    std::unique_ptr<ISoundObject3D> spObject(pSound->CreateSoundObject3DAttached("planes/engine", &entity, false, false));
    ASSERT_TRUE(spObject);
    spObject->SetVelocityFactor(0.5f);
    spObject->Play();
    Step(0.1f);
    // The entity stands at 5 but has not moved since it was attached, so no 3D update was sent and
    // the event still has its initial 0.
    EXPECT_FLOAT_EQ(Only("planes/engine").m_vPosition.x, 0.0f) << "no motion: no 3D update at all";

    // Moving from 5 to 15 in 0.1 s is 100 units per second, and the velocity factor of 0.5 makes
    // it 50.
    entity.SetPosition(OrvexVector3f(15.0f, 0.0f, 0.0f));
    Step(0.1f);
    EXPECT_FLOAT_EQ(Only("planes/engine").m_vPosition.x, 15.0f);
    EXPECT_NEAR(Only("planes/engine").m_vVelocity.x, 50.0f, 1e-3f) << "100 units/s x 0.5";

    spObject->SuppressVelocity(0.5f);
    EXPECT_FLOAT_EQ(Only("planes/engine").m_vVelocity.x, 0.0f);
    // Four steps of 0.125 s add up to exactly 0.5 s without rounding, so the fourth update still
    // belongs to the suppressed time.
    for (int i = 0; i < 4; ++i)
    {
        entity.IncPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
        Step(0.125f);
        EXPECT_FLOAT_EQ(Only("planes/engine").m_vVelocity.x, 0.0f) << "suppressed, update " << i;
    }
    // The fifth step is the first one past the 0.5 s: 1 unit in 0.125 s is 8 units per second, and
    // times 0.5 that gives 4.
    entity.IncPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    Step(0.125f);
    EXPECT_NEAR(Only("planes/engine").m_vVelocity.x, 4.0f, 1e-3f) << "8 units/s x 0.5 once 0.5 s have passed";

    spObject->AttachTo(nullptr);
    // The entity never left y = 0, so a y of 4 can come only from the fixed position.
    spObject->SetPosition(OrvexVector3f(-3.0f, 4.0f, 0.0f));
    Step(0.1f);
    EXPECT_FLOAT_EQ(Only("planes/engine").m_vPosition.y, 4.0f) << "the fixed position, every update";
    EXPECT_FLOAT_EQ(Only("planes/engine").m_vVelocity.x, 0.0f);
    spObject->Stop(true);
}

// An object made at a position sounds there, deferred or not, from its first update.
TEST_F(SoundObjectTest, AnObjectMadeAtAPositionSoundsThere)
{
    CSoundManager* pSound = Start();
    // In the deferred round there is no event when the position is given, so the object has to
    // keep it and pass it on once Play has taken one.
    for (const bool bDeferred : {false, true})
    {
        SCOPED_TRACE(bDeferred ? "deferred" : "at once");
        std::unique_ptr<ISoundObject3D> spObject(
            pSound->CreateSoundObject3DAtPosition("planes/engine", OrvexVector3f(7.0f, -8.0f, 9.0f), bDeferred, false));
        ASSERT_TRUE(spObject);
        spObject->Play();
        Step(0.1f);
        // Three different values, one of them negative, would show up swapped axes or a lost sign.
        const FmodTestAccess::SInstanceView view = Only("planes/engine");
        EXPECT_FLOAT_EQ(view.m_vPosition.x, 7.0f);
        EXPECT_FLOAT_EQ(view.m_vPosition.y, -8.0f);
        EXPECT_FLOAT_EQ(view.m_vPosition.z, 9.0f);
        // Events given back by a deleted object sound on, so without this stop the next round
        // would find two instances.
        spObject->Stop(true);
    }
}

TEST_F(SoundObjectTest, AnObjectOutlivingTheEngineIsDeletedSafely)
{
    CSoundManager* pSound = Start();
    // A raw pointer, since the test chooses the moment of deletion: after the engine, and with it
    // the sound system, has gone.
    ISoundObject* pObject = pSound->CreateSoundObject("hits/loop", false, false);
    pObject->Play();
    DestroyOrvexEngine();
    // The object must answer without touching its event, and the delete that follows must not try
    // to hand that event back.
    EXPECT_FALSE(pObject->IsPlaying());
    delete pObject;
}
