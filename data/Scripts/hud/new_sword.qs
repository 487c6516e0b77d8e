; The HUD's list for new_sword: nothing fires it, and it holds no events.
EventList hud_new_sword
{
}
