#pragma once
// An event that writes one of the player's numbers into a text element,
// between a prefix and a suffix, each time it starts: a looping start
// trigger refreshes it.
//
//     Event CEShowSimpleGameInfo { info_type lives  prefix "x "
//         ssc LivesText  startTrigger CTTimer { length 0.5 loop true } }
//
// "menu_option" <menu name> <option name> names an option's element in
// place of "ssc".

#include "core/Types.h"
#include "events/Event.h"

#include <string>

class CScreenSpaceController;

enum EGameInfoType : u32
{
    GAME_INFO_LIVES = 0,
    GAME_INFO_CONTINUES = 1,
    GAME_INFO_SCORE = 2,
    GAME_INFO_ENEMIES = 3,
};

class CEShowSimpleGameInfo : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // Beyond the base's check: an element to write into.
    bool VerifyParseData(CDataBuffer& buffer) override;
    void Start() override;

    CScreenSpaceController* m_pController = nullptr; // not owned
    u32 m_u32InfoType = GAME_INFO_LIVES;
    u32 m_u32Adjustment = 0; // read and kept
    std::string m_Prefix;
    std::string m_Suffix;

private:
    u32 PlayerValue() const;
};

class CEShowSimpleGameInfoMaker : public CClassMaker<CEvent, CEShowSimpleGameInfo>
{
public:
    CEShowSimpleGameInfoMaker() : CClassMaker<CEvent, CEShowSimpleGameInfo>("CEShowSimpleGameInfo") {}
};

extern CEShowSimpleGameInfoMaker g_EShowSimpleGameInfoMaker;
