precision highp float;
in float vT;
uniform vec3 uFoot;
uniform vec3 uCrest;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uFoot, uCrest, sqrt(vT)), 1.0);
}
