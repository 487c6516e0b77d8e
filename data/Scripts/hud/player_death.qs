; The HUD's list for player_death: nothing fires it, and it holds no events.
EventList hud_player_death
{
}
