; The HUD's list for new_shuriken: nothing fires it, and it holds no events.
EventList hud_new_shuriken
{
}
