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

; The enemies' guns; each enemy holds its own copy. The turret and the
; snake's head decide their own rhythm; the cactus's needles leave by the
; emitter's delay, one up to each side.
projectile_emitter turret-gun
{
	asset_type game
	source enemy-shell
	offset 0 60 0
}

projectile_emitter snake-spit
{
	asset_type game
	source enemy-pellet
	offset 0 12 0
}

projectile_emitter cactus-needles
{
	asset_type game
	source enemy-shell
	dir -1 0 0
	dir 1 0 0
	offset 0 50 0
	delay 1.5
}

projectile_emitter jumper-seed
{
	asset_type game
	source enemy-pellet
	offset 0 20 0
}
