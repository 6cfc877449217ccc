#pragma once

// Reports user activity so the machine does not idle into sleep during long work.
// Acts at most once every 10 seconds; cheap enough to call on every progress step.
void zvCoffeinShot();
