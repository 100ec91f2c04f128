// A flapping picture: its sides bent back and its height squeezed, in its own space.
uniform vec2 uBend;  // x: bend of the sides, y: squeeze of the height
vec3 bent(vec3 p) {
  p.z += uBend.x * p.x * p.x * 4.0;
  p.y *= 1.0 + uBend.y;
  return p;
}
