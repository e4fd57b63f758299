// The trains of a terrain: a terrain record lists, per train, the name, type and hit points of
// its lead carriage and the name and type of each carriage behind it. The mission builds each
// one with CreateTerrainTrain when it creates its objects, then binds the head's shots to its
// bullet factory, registers the head and puts the train in its group.
#pragma once

class CTrainCarriege;
struct STerrainTrainConfig;

// The train of the record: its head (the lead type, named, with the record's hit points, or the
// maximum health of the type's record for -1), scaled by the train scale and disabled, with one
// carriage per carriage entry in order (its type, its name, its type's maximum health). A lead
// type without a carriage record makes no train: null and one bad-input line naming the source
// (the terrain's data file); a carriage of such a type is left out with one bad-input line.
CTrainCarriege* CreateTerrainTrain(const STerrainTrainConfig& train, const char* szSource);
