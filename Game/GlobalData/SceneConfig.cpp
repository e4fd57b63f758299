/*
 * Binds the scene record's Serialize to the shared record templates for both directions.
 */
#include "Game/GlobalData/SceneConfig.h"

#include "Game/GlobalData/RecordReader.h"

bool SSceneConfig::ReadBinary(CIStream& stream, const char* szSource) { return ReadRecord(stream, *this, szSource); }

bool SSceneConfig::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }
