; The fortress's enemies: the boss in the keep's court.

; The boss stands up in the court once the player has crossed the moat. It
; fights as a gorilla and spits as a snake head; here it also glows with a
; light of its own, turns back what can be deflected with a clang, and is
; marked as the boss: its first hit shows its bar. It stays on screen, does
; not fall behind, and once beaten does not come back at a respawn. The
; court's lock waits for this point to be spent.
spawn_point keep-boss single_enemy boss at 650 on fortress_path _XY 1000 60 re_parse effect aura magic deflect_projectiles True reflect_sound reflect
	mark_boss True
	clamp_to_screen True
	no_scroll_death True
	spawn_on_ground True
	one_shot True

; In the outer yard a deflector walks up to greet the player: stars and
; sword waves bounce off it, and only the sword's edge brings it down.
spawn_point yard-deflector
	asset_type level
	enemy deflector
	path fortress_path
	path_pos 250 0
	active_pos 100
	active_pos_max 330
	quota 1
	one_shot True
	spawn_on_ground True
