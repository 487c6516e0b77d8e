; The fortress's pick-ups (path distance, height, depth): strength and the
; laser stars, which the boss cannot turn back, before the moat, and one
; more life in the keep's court.

item health 250 14 0
item laser-stars 480 74 0
item extra-life 700 74 0
