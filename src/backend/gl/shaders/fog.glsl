// Haze: how much of the horizon's colour covers a point, by its distance from the eye.
uniform float uFogDensity;
float fogAt(vec3 fromCamera) { return 1.0 - exp(-length(fromCamera) * uFogDensity); }
