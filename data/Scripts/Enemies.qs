; Enemies and obstacles: templates that spawn points copy into a level. Each
; is a G-box figure: its boxes are what shots, swords and grabbers touch,
; and it bursts into them when it dies. A figure lies with its depth along
; x: the base orientation stands it up, and the path turns it to face its
; way. An "ai_module" names the class of a module and its block follows;
; the enemy's keywords go on after the module's "}".

; Walks along the path and turns at walls, at edges and before what it
; meets.
Enemy walker
{
	asset_type game
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.2
			gbox walker-stand duration 0.2
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 2 0 40 5 0
	points 100
	sound damage hit
	sound destroy die
	sound spawn spawn
	ai_module CAIMTurtle { }
}

; Hops toward the player whenever it lands.
Enemy hopper
{
	asset_type game
	GBoxMesh walker-jump
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 3 160 50 10 0
	points 150
	sound damage hit
	sound destroy die
	ai_module CAIMHaba { }
}

; A crate that bursts as soon as it stands on the ground: dropped or thrown,
; it goes off where it lands.
Enemy boom-box
{
	asset_type game
	GBoxMesh crate
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 1 0 0 20 0
	points 50
	sound destroy die
	ai_module CAIMBoomBox { }
}

; Rides along whatever path it is put on, without gravity, and comes round
; again past its ends.
Enemy rider
{
	asset_type game
	GBoxMesh walker-stand
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 4 0 0 15 0
	points 200
	sound damage hit
	sound destroy die
	ai_module CAIMPathFollwer { speed 90 }
}

; A gun fixed where it is put, tilted 30 degrees back from straight up: it
; fires bursts of three shells, glowing orange through each burst, and the
; glow fades through the two seconds' pause after it.
Enemy turret
{
	asset_type game
	GBoxMesh turret
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 4 0 0 10 0
	points 200
	sound damage hit
	sound destroy die
	ai_module CAIMTurret
	{
		projectile turret-gun
		rotation 30
		delay 0.25
		warmup 2
		shots_per_burst 3
		show_warmup True
		warmup_color 1 0.45 0
	}
}

; A snake's head that spits at the player every three seconds: it opens its
; mouth two seconds before (its set 1) and strikes in the last half second
; (set 2). The snake's sections carry it.
Enemy snake-head
{
	asset_type game
	GBoxMesh snake-head-rest
	BaseMeshAnimController
		anim_set loop True
			gbox snake-head-rest duration 0.5
		anim_set loop True
			gbox snake-head-warn duration 0.2
			gbox snake-head-rest duration 0.2
		anim_set loop True
			gbox snake-head-strike duration 0.08
			gbox snake-head-warn duration 0.08
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 6 0 0 10 0
	points 300
	sound damage hit
	sound destroy die
	ai_module CAIMSnakeHead { projectile snake-spit delay 3 }
}

; A cactus that sleeps, breathing bubbles and throwing needles up to both
; sides, until the player comes within 160 at its height; then it hops awake
; and chases the player, and falls asleep again once the player is away.
Enemy cactus
{
	asset_type game
	GBoxMesh cactus
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 3 0 60 10 0
	points 150
	sound damage hit
	sound destroy die
	ai_module CAIMCactoTondo
	{
		reaction_dist 160
		sleep_effect snore
		projectile cactus-needles
		proj_dir 0 1 0
		delay 0.4
	}
}

; A gorilla that keeps the player at arm's length: it walks up, backs away,
; and now and then leaps at the player. It is heavy: stars and sword waves
; rock it, but never throw it up out of the player's reach.
Enemy gorilla
{
	asset_type game
	GBoxMesh gorilla
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	Mass 8
	stats 8 180 40 20 0
	points 400
	sound damage hit
	sound destroy die
	ai_module CAIMGorilla { charge_speed 260 charge_improbability 60 }
}

; Walks at the player and jumps, always when the player is near; each jump
; gives one seed at the player on the way down.
Enemy jumper
{
	asset_type game
	GBoxMesh jumper
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 3 260 45 10 0
	points 250
	sound damage hit
	sound destroy die
	ai_module CAIMPellarkLindo { projectile jumper-seed delay 1.2 }
}

; A link of the snake's neck. The snake places its links itself; a link
; that is hit hurts like any enemy.
Enemy snake-link
{
	asset_type game
	GBoxMesh snake-link
	base_orientation -1.5707964 1 0 0
	bounding_sphere True
	stats 2 0 0 10 0
	points 50
	sound damage hit
	sound destroy die
}

; The snake's unseen anchor, with its neck of three links and the spitting
; head from the base up. Its scale is the size the sections grow to.
Enemy snake
{
	asset_type game
	GBoxMesh snake-link
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere False
	stats 1 0 0 0 0
	ai_module CAIMSnake
	{
		section snake-link 0.3 0.004
		section snake-link 0.6 0.004
		section snake-link 0.9 0.006
		section snake-head 1.2 0.008
	}
}

; A bird: patrols in the air about where it is placed, hovers facing the
; player that comes near, and dives at it.
Enemy bird
{
	asset_type game
	GBoxMesh bird-up
	BaseMeshAnimController
		anim_set loop True
			gbox bird-up duration 0.15
			gbox bird-down duration 0.15
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 1 0 40 10 0
	points 150
	sound damage hit
	sound destroy die
	ai_module CAIMPajaro { range 120 lock_dist 160 attack_dist 90 attack_speed 220 }
}

; A crate that a grabber can pick up and throw.
Obstacle crate
{
	asset_type game
	GBoxMesh crate
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	grab_target True
	stats 3 0 0 15 0
	points 20
	sound damage hit
	sound destroy die
}

; Walks, picks up a crate it meets and throws it at the player. Its sets:
; 0 walk, 1 grab, 2 carry, 3 throw. It looks for a crate in every frame
; (delay 0): only a touch that starts in its own look counts, so it must
; come before the crates in the level.
Enemy grabber
{
	asset_type game
	GBoxMesh grabber-walk-0
	BaseMeshAnimController
		anim_set loop True
			gbox grabber-walk-0 duration 0.2
			gbox grabber-walk-1 duration 0.2
		anim_set loop False next_set 2
			gbox grabber-grab duration 0.3
		anim_set loop True
			gbox grabber-carry-0 duration 0.2
			gbox grabber-carry-1 duration 0.2
		anim_set loop False next_set 0
			gbox grabber-throw duration 0.4
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 4 0 30 10 0
	points 200
	sound damage hit
	sound destroy die
	ai_module CAIMTurtle { }
	ai_module CAIMGrab
	{
		delay 0
		hold_pos 0 40 0
		throw_direction 1 1 0
		throw_power 170
		grab_animset 1
		walk_animset 2
		throw_animset 3
	}
}

; Stands and throws boom boxes at the player that comes near, one at a
; time: the next only once the last has burst.
Enemy boom-thrower
{
	asset_type game
	GBoxMesh grabber-walk-0
	BaseMeshAnimController
		anim_set loop True
			gbox grabber-walk-0 duration 0.6
		anim_set loop False next_set 2
			gbox grabber-grab duration 0.3
		anim_set loop True
			gbox grabber-carry-0 duration 0.6
		anim_set loop False next_set 0
			gbox grabber-throw duration 0.4
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 4 0 0 10 0
	points 250
	sound damage hit
	sound destroy die
	ai_module CAIEnemyProjectile
	{
		enemy_to_throw boom-box
		delay 1
		grab_delay 0.6
		throw_delay 0.8
		hold_pos 0 40 0
		throw_direction 1 1.2 0
		throw_power 170
		grab_animset 1
		walk_animset 2
		throw_animset 3
	}
}

; Walks like a walker, but stars and sword waves that can be turned back
; bounce off it with a clang: only the sword's edge and what cannot be
; deflected hurt it.
Enemy deflector
{
	asset_type game
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.3
			gbox walker-stand duration 0.3
	base_orientation -1.5707964 1 0 0
	scale 2.5
	bounding_sphere True
	stats 4 0 30 15 0
	points 300
	deflect_projectiles True
	reflect_sound reflect
	sound damage hit
	sound destroy die
	ai_module CAIMTurtle { }
}

; The boss: a big snake head that keeps the player at arm's length and
; leaps at it like a gorilla, and spits as a snake head does. Its first hit
; shows its bar; it bursts when it dies.
Enemy boss
{
	asset_type game
	GBoxMesh snake-head-rest
	BaseMeshAnimController
		anim_set loop True
			gbox snake-head-rest duration 0.5
		anim_set loop True
			gbox snake-head-warn duration 0.2
			gbox snake-head-rest duration 0.2
		anim_set loop True
			gbox snake-head-strike duration 0.08
			gbox snake-head-warn duration 0.08
	base_orientation -1.5707964 1 0 0
	scale 4
	bounding_sphere True
	stats 30 200 40 25 0
	points 2000
	boss True
	flash True
	sound damage hit
	sound destroy die
	ai_module CAIMGorilla { charge_speed 260 charge_improbability 60 }
	ai_module CAIMSnakeHead { projectile snake-spit delay 3 }
}
