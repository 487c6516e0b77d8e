; The HUD's list for new_boss: nothing fires it, and it holds no events.
EventList hud_new_boss
{
}
