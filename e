recflip: NONE: not found
