#pragma once
// The blocks of "Scripts/ParticleSystems.qs" and "Scripts/EffectSystems.qs":
// a block keyword, the asset's name and the name of its definition file
// under "Scripts/Particles/". The file is read with the asset's own keywords
// until the first token that none of them takes; the rest is ignored.

class CAsset;
class CDataBuffer;

// False when the block keyword is not the current token or the definition
// does not verify. A definition file that cannot be loaded ends the program.
bool ReadDefinitionBlock(CDataBuffer& buffer, const char* blockKeyword, CAsset& asset);
