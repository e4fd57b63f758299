// What the configuration loaders ask of their XML documents, told to an observer that a tool
// installs: the game-data builder learns from it which elements and attributes the game's own
// loaders read (everything else in a source is a misspelling or a leftover) and receives each
// bad value with its element, so that it can name the file and line. The game installs none,
// and then nothing is told. Process-wide; the observer is called on the loading thread.
#pragma once

class TiXmlElement;
class TiXmlNode;

// How a reader dealt with a value or element it could not take as written.
enum class EXmlReport
{
    // The value was replaced by a default, cut, or could not be read.
    FAULT,
    // The element, with everything inside it, was left out of the record.
    LEFT_OUT,
    // The reader settled it the way the data most likely meant (a value held in its range,
    // a setting given its default); the game runs as the data asks otherwise.
    RESOLVED,
};

class IXmlReadObserver
{
public:
    virtual ~IXmlReadObserver() = default;
    // A configuration document was loaded under this data name (XmlConfigDocument.h).
    virtual void OnDocumentLoaded(const char* szName) = 0;
    // A reader asked the parent (an element or the document) for its child elements named
    // szName; pFound is the one it got (null when there is none).
    virtual void OnChildAsked(const TiXmlNode* pParent, const char* szName, const TiXmlElement* pFound) = 0;
    // A reader asked the element for the attribute, present or not.
    virtual void OnAttributeAsked(const TiXmlElement* pElement, const char* szName) = 0;
    // Bad input at the element (and attribute, when given): szMessage says what is wrong and
    // what was used instead. True when the observer keeps the report for itself; it is then
    // not written to the run log.
    virtual bool OnBadInput(EXmlReport eKind, const TiXmlElement* pElement, const char* szAttribute,
                            const char* szMessage) = 0;
};

// Installs the observer (null: none) and returns the one before.
IXmlReadObserver* SetXmlReadObserver(IXmlReadObserver* pObserver);
// The installed observer, or null.
IXmlReadObserver* GetXmlReadObserver();
