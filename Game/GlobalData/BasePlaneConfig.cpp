#include "Game/GlobalData/BasePlaneConfig.h"

#include "Game/GlobalData/RecordReader.h"

bool SBasePlaneConfig::ReadBinary(CIStream& stream, const char* szSource) { return ReadRecord(stream, *this, szSource); }

bool SBasePlaneConfig::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }
