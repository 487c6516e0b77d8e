; The shots: prototypes that the emitters copy into their pools. Stars are
; G-box figures 33 units across, facing the camera as they fly along the
; path; the sword's waves have no mesh, only a sphere that grows and a
; trail. Each stage starts as a copy of the one before it.

; The wave star flies straight and dies on whatever part of the level it
; touches.
projectile star-wave
{
	asset_type game
	GBoxMesh star-yellow
	bounding_sphere True
	points 10
	stage
	{
		speed 420
		damage 1
		length 1.2
		die_on_level True
		travel_effect star-trail-yellow
		collision_effect star-sparks
	}
}

; The laser star is fast and goes through what it hits; nothing turns it
; back, so it is what hurts an enemy that turns other stars back, as the
; fortress's boss does.
projectile star-laser
{
	asset_type game
	GBoxMesh star-cyan
	bounding_sphere True
	points 10
	stage
	{
		speed 900
		damage 1
		length 0.8
		persistant True
		deflectable False
		travel_effect star-trail-cyan
	}
}

; The homing star flies straight for a moment, then homes in on something
; seekable on screen, and at last flies on the way the homing left it.
projectile star-homing
{
	asset_type game
	GBoxMesh star-magenta
	bounding_sphere True
	points 10
	stage
	{
		speed 300
		damage 1
		length 0.25
		destroy False
		travel_effect star-trail-magenta
		collision_effect star-sparks
	}
	stage
	{
		seek True
		length 1.2
	}
	stage
	{
		seek False
		direction 0 0 0
		length 0.5
	}
}

; The explosive star is thrown low and bounces under gravity, then dives,
; dies where it touches the level and blows up: no mesh, a sphere that
; grows to 60.
projectile star-explosive
{
	asset_type game
	GBoxMesh star-red
	bounding_sphere True
	points 10
	stage
	{
		speed 300
		direction 1 -0.3 0
		damage 1
		use_gravity True
		bounce True
		length 0.45
		destroy False
		travel_effect star-trail-red
	}
	stage
	{
		direction 1 -1 0
		bounce False
		die_on_level True
		length 3
	}
	final_stage
	{
		speed 0
		damage 3
		draw_mesh False
		radius 60
		expansion_speed 240
		length 0.6
		travel_effect star-explosion
	}
}

; The sword's waves, one for each upgrade: each a little faster, longer and
; wider. They turn enemy shots back.
projectile sword-wave-0
{
	asset_type game
	bounding_sphere True
	stage
	{
		speed 500
		damage 1
		deflect True
		radius 30
		expansion_speed 120
		length 0.25
		travel_effect star-trail-wave
	}
}

projectile sword-wave-1
{
	asset_type game
	bounding_sphere True
	stage
	{
		speed 550
		damage 1
		deflect True
		radius 35
		expansion_speed 140
		length 0.3
		travel_effect star-trail-wave
	}
}

projectile sword-wave-2
{
	asset_type game
	bounding_sphere True
	stage
	{
		speed 600
		damage 2
		deflect True
		radius 40
		expansion_speed 160
		length 0.35
		travel_effect star-trail-wave
	}
}

projectile sword-wave-3
{
	asset_type game
	bounding_sphere True
	stage
	{
		speed 650
		damage 2
		deflect True
		radius 45
		expansion_speed 180
		length 0.4
		travel_effect star-trail-wave
	}
}

; The enemies' shots: pellets without a direction of their own, so that they
; fly the way their gun aims them. They hurt the player, die on the level,
; and the player's sword waves turn them back. The shell arcs under gravity.
projectile enemy-pellet
{
	asset_type game
	GBoxMesh pellet
	bounding_sphere True
	stage
	{
		speed 220
		direction 0 0 0
		damage 1
		length 3
		die_on_level True
		deflectable True
		collision_effect star-sparks
	}
}

projectile enemy-shell
{
	asset_type game
	GBoxMesh pellet
	bounding_sphere True
	stage
	{
		speed 320
		direction 0 0 0
		damage 1
		length 3
		use_gravity True
		die_on_level True
		deflectable True
		collision_effect star-sparks
	}
}
