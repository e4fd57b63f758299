// Loads the game's XML configuration documents: by their data name ("XML\\ParticleConfig.xml",
// "XML/PlayerKillScoreInfo.xml", a vehicle's file), found in the engine's data roots and
// archives through the engine layer's data file, and parsed by the one XML loader (size
// checked, padded, nesting measured, root element required). The document's value becomes its
// name, so the attribute readers name it in their reports.
#pragma once

#include <cstddef>

class TiXmlDocument;

// bytes, the largest configuration document read unless a loader names its own limit: the
// largest of the game's files (an aircraft) is a few dozen kilobytes.
constexpr size_t MAX_XML_CONFIG_SIZE = 1024 * 1024;

// False when the document is missing, larger than uMaxSize, nests too deep, is not well-formed
// or has no root element; each is reported as bad input naming the file.
bool LoadXmlConfigDocument(const char* szFileName, TiXmlDocument& document, size_t uMaxSize = MAX_XML_CONFIG_SIZE);
