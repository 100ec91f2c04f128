// The sky's colour by direction, shared by the dome and the clouds that fade into it.
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
vec3 skyColor(vec3 dir) {
  float e = max(dir.y, 0.0);
  vec3 col = mix(uHorizon, uZenith, sqrt(e));
  float s = max(dot(dir, uSunDir), 0.0);
  float s4 = s * s;
  s4 *= s4;
  float s16 = s4 * s4;
  s16 *= s16;
  col += uSunColor * (s4 * 0.05 + s16 * 0.25);
  float haze = 1.0 / (1.0 + e * 40.0);
  return mix(col, uHorizon, haze * haze * 0.6);
}
