; The player: Zandrel, the skinned figure of "AnimatedMeshs.qs", with its
; four throwing stars, the sword's waves of its four slash levels, and the
; dust, sparks and sounds of its moves.
Player Zandrel
{
	asset_type game
	AnimatedMesh player
	bounding_sphere True

	walk_speed 60
	run_speed 120
	jump_speed 170
	jump_height 40

	; Wave, laser, homing and explosive stars.
	shuriken 0 shuriken-wave
	shuriken 1 shuriken-laser
	shuriken 2 shuriken-homing
	shuriken 3 shuriken-explosive

	; Each slash level fires one more wave and hits harder.
	slash 0 slash-0
	slash 1 slash-1
	slash 2 slash-2
	slash 3 slash-3
	slash_damage 0 1
	slash_damage 1 1.5
	slash_damage 2 2
	slash_damage 3 3
	sword_effect sword-trail

	effect jump jump-puff <feet>
	sound jump jump
	effect double_jump double-jump-ring <feet>
	sound double_jump double_jump
	effect land land-puff <feet>
	sound land land
	effect slash slash-spark <center>
	sound slash slash
	effect damage hit-flash <center>
	sound damage hit
	effect destroy player-burst <center>
	sound destroy die

	foot_step_effect_left foot-puff
	foot_step_effect_right foot-puff
	foot_step_sound_left step_left
	foot_step_sound_right step_right
}
