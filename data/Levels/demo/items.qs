; The demo level's pick-ups: one of each kind on floor A, in the first view,
; floating a little above the floor (path distance, height, depth).

item health 100 14 0
item energy 125 14 0
item extra-life 150 14 0
item coin 175 14 0
item homing-stars 200 14 0
item sword-up 225 14 0
