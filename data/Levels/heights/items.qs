; The heights' pick-ups (path distance, height, depth), floating a little
; above the floor: a new kind of star on each of the first three floors that
; the player reaches, and a sword upgrade on the step and on the ridge.

item laser-stars 160 14 0
item sword-up 560 44 0
item homing-stars 760 74 0
item explosive-stars 1200 154 0
item sword-up 1700 214 0
item health 2300 294 0
