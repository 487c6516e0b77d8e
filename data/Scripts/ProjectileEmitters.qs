; The emitters the player's weapons fire through, each with its own pool of
; 30 shots. Shots leave 30 above the thrower's feet; a "dir" bends the
; shot's own direction, so "dir 1 0.3 0" lifts it by half of the angle of
; that vector.

projectile_emitter shuriken-wave
{
	asset_type game
	source star-wave
	offset 0 30 0
	delay 0.25
}

projectile_emitter shuriken-laser
{
	asset_type game
	source star-laser
	offset 0 30 0
	delay 0.4
}

projectile_emitter shuriken-homing
{
	asset_type game
	source star-homing
	offset 0 30 0
	delay 0.5
}

projectile_emitter shuriken-explosive
{
	asset_type game
	source star-explosive
	offset 0 30 0
	delay 0.6
}

projectile_emitter slash-0
{
	asset_type game
	source sword-wave-0
	dir 1 0 0
	offset 0 30 0
	delay 0.3
}

projectile_emitter slash-1
{
	asset_type game
	source sword-wave-1
	dir 1 0.15 0
	dir 1 -0.15 0
	offset 0 30 0
	delay 0.3
}

projectile_emitter slash-2
{
	asset_type game
	source sword-wave-2
	dir 1 0.3 0
	dir 1 0 0
	dir 1 -0.3 0
	offset 0 30 0
	delay 0.3
}

projectile_emitter slash-3
{
	asset_type game
	source sword-wave-3
	dir 1 0.5 0
	dir 1 0 0
	dir 1 -0.5 0
	offset 0 30 0
	delay 0.3
}
