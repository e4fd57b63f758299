// A record that can be saved: Write puts its fields on a stream in a fixed order with the typed
// insertions, Read takes the same fields back in the same order with the typed extractions.
// Neither reports failures; a read from a stream in error leaves the fields as they were
// (strings empty). The stream carries no names, type marks or lengths other than those of
// strings; the record does not keep the stream.
#pragma once

class CIStream;
class COStream;

class ISerializable
{
public:
    virtual ~ISerializable() = default;
    virtual void Write(COStream& stream) = 0;
    virtual void Read(CIStream& stream) = 0;
};
