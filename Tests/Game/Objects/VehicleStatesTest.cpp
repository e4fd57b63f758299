// The vehicles' state records: starting values, the order of a change (previous, current,
// event) and a change to the current value.
#include "Game/Objects/Vehicles/VehicleStates.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Stores a change as the pair (current, previous), the reverse of the order in which the fields
// are filled, so {1, 6} in an expected list means "now 1, was 6".
template <class TState>
class CVehicleStatesWatcher
{
public:
    void OnState(const TState& state) { m_vSeen.emplace_back(state.m_iCurrentState, state.m_iPreviousState); }
    std::vector<std::pair<int32_t, int32_t>> m_vSeen;
};
} // namespace

TEST(VehicleStates, EachRecordStartsAtItsNotStartedValue)
{
    // A fresh record holds the same value in both fields, and that value depends on the kind: 6
    // for ground, 5 for sea and train, 4 for air.
    EXPECT_EQ(SGroundVehicleState().m_iCurrentState, 6);
    EXPECT_EQ(SGroundVehicleState().m_iPreviousState, 6);
    EXPECT_EQ(SSeaVehicleState().m_iCurrentState, 5);
    EXPECT_EQ(STrainCarriegeState().m_iPreviousState, 5);
    EXPECT_EQ(SAirVehicleState().m_iCurrentState, 4);
    // Two 32-bit states and nothing else, 2 x 4 bytes; a virtual function or a further field would
    // break this.
    EXPECT_EQ(sizeof(SGroundVehicleState), 8u);
}

TEST(VehicleStates, TheFirstGroundVehicleChangeReportsPreviousSixAndReEnteringFiresWithBothEqual)
{
    SGroundVehicleState state;
    TVehicleStateEvent<SGroundVehicleState> event;
    CVehicleStatesWatcher<SGroundVehicleState> watcher;
    event.Add(&watcher, &CVehicleStatesWatcher<SGroundVehicleState>::OnState);
    EXPECT_TRUE(watcher.m_vSeen.empty());
    ChangeVehicleState(state, SGroundVehicleState::FOLLOWING_PATH, event);
    ChangeVehicleState(state, SGroundVehicleState::FOLLOWING_PATH, event);
    ChangeVehicleState(state, SGroundVehicleState::DYING, event);
    // The second call asks for the state already held and is still delivered, as {1, 1}:
    // ChangeVehicleState does not filter repeats. The third moves that 1 into previous, giving {4,
    // 1}.
    const std::vector<std::pair<int32_t, int32_t>> vExpected{{1, 6}, {1, 1}, {4, 1}};
    EXPECT_EQ(watcher.m_vSeen, vExpected);
    event.Remove(&watcher, &CVehicleStatesWatcher<SGroundVehicleState>::OnState);
}

TEST(VehicleStates, AnAirVehicleHandlerSeesTheRecordAsChanged)
{
    SAirVehicleState state;
    TVehicleStateEvent<SAirVehicleState> event;
    CVehicleStatesWatcher<SAirVehicleState> watcher;
    event.Add(&watcher, &CVehicleStatesWatcher<SAirVehicleState>::OnState);
    ChangeVehicleState(state, SAirVehicleState::FALLING, event);
    ChangeVehicleState(state, SAirVehicleState::CRASHED, event);
    const std::vector<std::pair<int32_t, int32_t>> vExpected{{1, 4}, {2, 1}};
    EXPECT_EQ(watcher.m_vSeen, vExpected);
    // The record itself keeps the last change too, not just the copy in the watcher.
    EXPECT_EQ(state.m_iPreviousState, 1);
    event.Remove(&watcher, &CVehicleStatesWatcher<SAirVehicleState>::OnState);
}
