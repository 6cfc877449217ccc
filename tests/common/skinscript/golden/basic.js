// Zevrin Software - Skin
// <version>
// Filename: basic.zvsk
// Generated <date>

function rundivoSkin(player,base) {
	player.addVariable('count', 1, 3, { ignoreInState: 0  });
	player.addVariable('flag', 2, true, { ignoreInState: 0  });
	player.addVariable('name', 0, "hello", { ignoreInState: 0  });
	var me=this;
	var skin=this;
	var flag=false;
	var hotspotTemplates={};
	var skinKeyPressedKey = 0;
	var skinKeyPressedText = '';
	this.player=player;
	player.setApiVersion(7);
	this.player.skinObj=this;
	this.divSkin=player.divSkin;
	this.zvUserdata=player.userdata;
	this.lastSize={ w: -1,h: -1 };
	var basePath="";
	var cssPrefix="";
	// auto detect base path
	if (base=='?') {
		var scripts = document.getElementsByTagName('script');
		for(var i=0;i<scripts.length;i++) {
			var src=scripts[i].src;
			if (src.indexOf('skin.js')>=0) {
				var p=src.lastIndexOf('/');
				if (p>=0) {
					basePath=src.substr(0,p+1);
				}
			}
		}
	} else
	if (base) {
		basePath=base;
	}
	this.elementMouseDown={};
	this.elementMouseOver={};
	var i;
	var hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;
	var prefixes='Webkit,Moz,O,ms,Ms'.split(',');
	for(var i=0;i<prefixes.length;i++) {
		if (typeof document.body.style[prefixes[i] + 'Transform'] !== 'undefined') {
			cssPrefix='-' + prefixes[i].toLowerCase() + '-';
		}
	}
	
	player.setMargins(10,0,0,20);
	
	this.updateSize=function(startElement) {
		var stack=[];
		stack.push(startElement);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdatePosition) {
				e.zvUpdatePosition();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	
	player.addListener('changenode', function() { me.zvUserdata=player.userdata; });
	
	var parameterToTransform=function(p) {
		return p.def + 'translate(' + p.rx + 'px,' + p.ry + 'px) rotate(' + p.a + 'deg) scale(' + p.sx + ',' + p.sy + ')';
	}
	
	this.findElements=function(id,regex) {
		var r=[];
		var stack=[];
		var pat=new RegExp(id,'');
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (regex) {
				if (pat.test(e.zvId)) r.push(e);
			} else {
				if (e.zvId==id) r.push(e);
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
		return r;
	}
	
	this._=function(text, params) {
		return player._(text, params);
	}
	
	this.languageChanged=function() {
		var stack=[];
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdateText) {
				e.zvUpdateText();
			}
			if (e.zvUpdateAria) {
				e.zvUpdateAria();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	player.addListener('sizechanged', function () { me.updateSize(me.divSkin);});
	player.addListener('languagechanged', this.languageChanged);
	
	this.addSkin=function() {
		var hs='';
		this.zvCurrentTime=new Date().getTime();
		el=me._top=document.createElement('div');
		el.zvId="top";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container ";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 5px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._top.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._top.zvUpdatePosition=function (useTransition) {
		}
		el=me._label=document.createElement('div');
		els=me._label__text=document.createElement('div');
		el.zvTextDiv=els;
		el.zvId="label";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_text ";
		el.zvType='text';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='color : #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		hs ='';
		hs += 'box-sizing: border-box;';
		hs+='width: 100%;';
		hs+='height: 100%;';
		hs+='text-align: center;';
		hs+='white-space: pre;';
		hs+='padding: 0px;';
		hs+='overflow: hidden;';
		els.style.cssText=hs;
		me._label.zvUpdateText=function() {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvText) {
				this.zvText=hs;
				this.zvTextDiv.innerHTML=hs;
				if (this.zvUpdatePosition) this.zvUpdatePosition();
			}
		}
		me._label.zvUpdateText();
		el.appendChild(els);
		me._label.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._label.zvUpdatePosition=function (useTransition) {
		}
		me._top.appendChild(me._label);
		el=me._box=document.createElement('div');
		el.zvId="box";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_rectangle ";
		el.zvType='rectangle';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._box.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._box.zvUpdatePosition=function (useTransition) {
		}
		me._top.appendChild(me._box);
		me.divSkin.appendChild(me._top);
		el=me._area=document.createElement('div');
		els=me._area__content=document.createElement('div');
		els.className='zvskin zvskin_subelement zvskin_scrollarea';
		el.zvContent=els;
		el.appendChild(els);
		el.zvHorScrollVisible = false;
		el.zvVertScrollVisible = false;
		el.zvContentLeftOffset = 0;
		el.zvContentTopOffset = 0;
		el.zvContentWidth = 0;
		el.zvContentHeight = 0;
		el.zvDragInertiaX = 0;
		el.zvDragInertiaY = 0;
		el.zvVPercentVisible = 1.0;
		el.zvHPercentVisible = 1.0;
		el.zvIsDragging = false;
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='overflow-x : visible;';
		hs+='overflow-y : visible;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='width : 100px;';
		hs+="";
		els.style.cssText=hs;
		me._area.zvScrollByX = function(diffX) {
			if(!me._area.zvHorScrollVisible || diffX == 0 || me._area.zvHPercentVisible >= 1.0) return;
			me._area.zvScrollPosX = (me._area__horScrollFg.offsetLeft + diffX);
			me._area.zvScrollPosX = Math.max(me._area.zvScrollPosX, 0);
			me._area.zvScrollPosX = Math.min(me._area.zvScrollPosX, me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
			me._area__horScrollFg.style.left = me._area.zvScrollPosX + 'px';
			let percentScrolled = me._area.zvScrollPosX / (me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
			me._area__content.style.left = -(Math.round((me._area.zvContentWidth * (1.0 - me._area.zvHPercentVisible)) * percentScrolled)) + me._area.zvContentLeftOffset + 'px';
			me._area.zvScrollPosXPercent = (me._area__horScrollFg.offsetLeft / me._area__horScrollBg.offsetWidth);
		}
		me._area.zvScrollByXSmooth = function(diffX) {
			if(!me._area.zvHorScrollVisible || diffX == 0 || me._area.zvHPercentVisible >= 1.0) return;
			var scrollPerInterval = diffX / 25;
			var scrollCurrX = 0;
			var id = setInterval(function() {
				scrollCurrX += scrollPerInterval;
				me._area.zvScrollPosX += scrollPerInterval;
				if (diffX > 0 && (scrollCurrX >= diffX || me._area.zvScrollPosX >= me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth)) {
					me._area.zvScrollPosX = Math.min(me._area.zvScrollPosX, me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
					clearInterval(id);
				}
				if (diffX < 0 && (scrollCurrX <= diffX || me._area.zvScrollPosX <= 0)) {
					me._area.zvScrollPosX = Math.max(me._area.zvScrollPosX, 0);
					clearInterval(id);
				}
			me._area__horScrollFg.style.left = me._area.zvScrollPosX + 'px';
			let percentScrolled = me._area.zvScrollPosX / (me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
			me._area__content.style.left = -(Math.round((me._area.zvContentWidth * (1.0 - me._area.zvHPercentVisible)) * percentScrolled)) + me._area.zvContentLeftOffset + 'px';
			me._area.zvScrollPosXPercent = (me._area__horScrollFg.offsetLeft / me._area__horScrollBg.offsetWidth);
			}, 10);
		}
		me._area.zvScrollByY = function(diffY) {
			if(!me._area.zvVertScrollVisible || diffY == 0 || me._area.zvVPercentVisible >= 1.0) return;
			me._area.zvScrollPosY = (me._area__vertScrollFg.offsetTop + diffY);
			me._area.zvScrollPosY = Math.max(me._area.zvScrollPosY, 0);
			me._area.zvScrollPosY = Math.min(me._area.zvScrollPosY, me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
			me._area__vertScrollFg.style.top = me._area.zvScrollPosY + 'px';
			let percentScrolled = me._area.zvScrollPosY / (me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
			me._area__content.style.top = -(Math.round((me._area.zvContentHeight * (1.0 - me._area.zvVPercentVisible)) * percentScrolled)) + me._area.zvContentTopOffset + 'px';
			me._area.zvScrollPosYPercent = (me._area__vertScrollFg.offsetTop / me._area__vertScrollBg.offsetHeight);
		}
		me._area.zvScrollByYSmooth = function(diffY) {
			if(!me._area.zvVertScrollVisible || diffY == 0 || me._area.zvVPercentVisible >= 1.0) return;
			var scrollPerInterval = diffY / 25;
			var scrollCurrY = 0;
			var id = setInterval(function() {
				scrollCurrY += scrollPerInterval;
				me._area.zvScrollPosY += scrollPerInterval;
				if (diffY > 0 && (scrollCurrY >= diffY || me._area.zvScrollPosY >= me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight)) {
					me._area.zvScrollPosY = Math.min(me._area.zvScrollPosY, me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
					clearInterval(id);
				}
				if (diffY < 0 && (scrollCurrY <= diffY || me._area.zvScrollPosY <= 0)) {
					me._area.zvScrollPosY = Math.max(me._area.zvScrollPosY, 0);
					clearInterval(id);
				}
			me._area__vertScrollFg.style.top = me._area.zvScrollPosY + 'px';
			let percentScrolled = me._area.zvScrollPosY / (me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
			me._area__content.style.top = -(Math.round((me._area.zvContentHeight * (1.0 - me._area.zvVPercentVisible)) * percentScrolled)) + me._area.zvContentTopOffset + 'px';
			me._area.zvScrollPosYPercent = (me._area__vertScrollFg.offsetTop / me._area__vertScrollBg.offsetHeight);
			}, 10);
		}
		me._area.zvScrollIntoView = function(posX, posY, width, height) {
			if (me._area.zvHorScrollVisible) {
				if (posX < 0) {
					var diffX = Math.floor(posX * me._area.zvHPercentVisible);
					me._area.zvScrollByXSmooth(diffX);
				} else if (posX + width > me._area.clientWidth - (me._area.zvVertScrollVisible ? 15 : 0)) {
					var diffX = Math.ceil(((posX + width) - (me._area.clientWidth - (me._area.zvVertScrollVisible ? 15 : 0))) * me._area.zvHPercentVisible);
					me._area.zvScrollByXSmooth(diffX);
				}
			}
			if (me._area.zvVertScrollVisible) {
				if (posY < 0) {
					var diffY = Math.floor(posY * me._area.zvVPercentVisible);
					me._area.zvScrollByYSmooth(diffY);
				} else if (posY + height > me._area.clientHeight - (me._area.zvHorScrollVisible ? 15 : 0)) {
					var diffY = Math.ceil(((posY + height) - (me._area.clientHeight - (me._area.zvHorScrollVisible ? 15 : 0))) * me._area.zvVPercentVisible);
					me._area.zvScrollByYSmooth(diffY);
				}
			}
		}
		me._area__content.mousetouchend = e => {
			let inertiaInterval = setInterval(function() {
				me._area.zvDragInertiaX *= 0.65;
				me._area.zvDragInertiaY *= 0.65;
				me._area.zvScrollByX(me._area.zvDragInertiaX);
				me._area.zvScrollByY(me._area.zvDragInertiaY);
				if (Math.abs(me._area.zvDragInertiaX) < 1.0 && Math.abs(me._area.zvDragInertiaY) < 1.0) {
					clearInterval(inertiaInterval);
				}
				}, 50);
			document.removeEventListener('mouseup', me._area__content.mousetouchend);
			me._area__content.onmousemove = null;
			document.removeEventListener('touchend', me._area__content.mousetouchend);
			me._area__content.ontouchmove = null;
			document.removeEventListener('pointerup', me._area__content.mousetouchend);
			me._area__content.onpointermove = null;
			setTimeout(function() { me._area.zvIsDragging = false; }, 100);
		}
		me._area__content.mousetouchmove = e => {
			e = e || window.event;
			e.preventDefault();
			var t = e.touches;
			var eventX = t ? t[0].clientX : e.clientX;
			var eventY = t ? t[0].clientY : e.clientY;
			if (Math.abs(eventX - me._area.zvDragStartX) > 10 || Math.abs(eventY - me._area.zvDragStartY) > 10) me._area.zvIsDragging = true;
			var diffX = (eventX - me._area.zvDragLastX) * me._area.zvHPercentVisible;
			var diffY = (eventY - me._area.zvDragLastY) * me._area.zvVPercentVisible;
			me._area.zvDragInertiaX = -diffX;
			me._area.zvDragInertiaY = -diffY;
			me._area.zvDragLastX = eventX;
			me._area.zvDragLastY = eventY;
			me._area.zvScrollByX(-diffX);
			me._area.zvScrollByY(-diffY);
		}
		me._area__content.mousetouchstart = e => {
			e = e || window.event;
			var t = e.touches;
			me._area.zvDragLastX = me._area.zvDragStartX = t ? t[0].clientX : e.clientX;
			me._area.zvDragLastY = me._area.zvDragStartY = t ? t[0].clientY : e.clientY;
			document.addEventListener('mouseup', me._area__content.mousetouchend);
			document.addEventListener('touchend', me._area__content.mousetouchend);
			me._area__content.onmousemove = me._area__content.mousetouchmove;
			me._area__content.ontouchmove = me._area__content.mousetouchmove;
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
				document.addEventListener('pointerup', me._area__content.mousetouchend);
				me._area__content.onpointermove = me._area__content.ontouchmove;
			}
		}
		els.onmousedown = me._area__content.mousetouchstart;
		els.ontouchstart = me._area__content.mousetouchstart;
		if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
			els.onpointerdown = me._area__content.mousetouchstart;
		}
		elHorScrollBg = me._area__horScrollBg = document.createElement('div');
		el.appendChild(elHorScrollBg);
		elHorScrollBg.style.cssText = 'position: absolute; left: 0px; bottom: 0px; visibility: hidden; width: 100px; height: 15px; background-color: rgba(128,128,128,1); pointer-events: auto;';
		elHorScrollBg.className='zvskin zvskin_scrollarea_hscrollbg';
		elHorScrollFg = me._area__horScrollFg = document.createElement('div');
		elHorScrollBg.appendChild(elHorScrollFg);
		elHorScrollFg.className='zvskin zvskin_scrollarea_hscrollfg';
		elHorScrollFg.style.cssText = 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: 100px; height: 15px; background-color: rgba(192,192,192,1); pointer-events: auto;';
		me._area.zvScrollPosX = 0;
		me._area.zvScrollPosXPercent = 0.0;
		elHorScrollFg.onmousedown = function(e) {
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) return;
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			me._area.zvDragLastX = e.clientX;
			document.onmouseup = function() {
				let inertiaInterval = setInterval(function() {
					me._area.zvDragInertiaX *= 0.65;
					me._area.zvScrollByX(me._area.zvDragInertiaX);
					if (Math.abs(me._area.zvDragInertiaX) < 1.0) {
						clearInterval(inertiaInterval);
					}
					}, 50);
				document.onmouseup = null;
				document.onmousemove = null;
			}
			document.onmousemove = function(e) {
				e = e || window.event;
				e.preventDefault();
				var diffX = e.clientX - me._area.zvDragLastX;
				me._area.zvDragInertiaX = diffX;
				me._area.zvDragLastX = e.clientX;
				me._area.zvScrollByX(diffX);
			}
		}
		elHorScrollFg.ontouchstart = function(e) {
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			var t = e.touches;
			me._area.zvDragLastX = t ? t[0].clientX : e.clientX;
			document.ontouchend = function() {
				let inertiaInterval = setInterval(function() {
					me._area.zvDragInertiaX *= 0.65;
					me._area.zvScrollByX(me._area.zvDragInertiaX);
					if (Math.abs(me._area.zvDragInertiaX) < 1.0) {
						clearInterval(inertiaInterval);
					}
					}, 50);
				document.ontouchend = null;
				document.ontouchmove = null;
				document.onpointerup = null;
				document.onpointermove = null;
			}
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
				document.onpointerup = document.ontouchend;
			}
			document.ontouchmove = function(e) {
				e = e || window.event;
				e.preventDefault();
				var t = e.touches;
				var diffX = (t ? t[0].clientX : e.clientX) - me._area.zvDragLastX;
				me._area.zvDragInertiaX = diffX;
				me._area.zvDragLastX = t ? t[0].clientX : e.clientX;
				me._area.zvScrollByX(diffX);
			}
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
				document.onpointermove = document.ontouchmove;
			}
		}
		if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
			elHorScrollFg.onpointerdown = elHorScrollFg.ontouchstart;
		}
		elHorScrollBg.onmousedown = function(e) {
			e = e || window.event;
			e.preventDefault();
			var diffX = me._area.zvScrollWidth;
			if (e.offsetX < me._area.zvScrollPosX) {
				diffX = diffX * -1;
			}
			me._area.zvScrollByXSmooth(diffX);
		}
		elHorScrollBg.ontouchstart = function(e) {
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			var t = e.touches;
			var rect = me._area__horScrollBg.getBoundingClientRect();
			var diffX = me._area.zvScrollWidth;
			if ((t[0].clientX - rect.left) < me._area.zvScrollPosX) {
				diffX = diffX * -1;
			}
			me._area.zvScrollByXSmooth(diffX);
		}
		el.addEventListener('wheel', function(e) {
			e.preventDefault();
			var wheelDelta = Math.sign(e.deltaX);
			me._area.zvScrollByXSmooth(30 * me._area.zvHPercentVisible * wheelDelta);
		});
		elVertScrollBg = me._area__vertScrollBg = document.createElement('div');
		el.appendChild(elVertScrollBg);
		elVertScrollBg.style.cssText = 'position: absolute; right: 0px; top: 0px; visibility: hidden; width: 15px; height: 20px; background-color: rgba(128,128,128,1); pointer-events: auto;';
		elVertScrollBg.className='zvskin zvskin_scrollarea_vscrollbg';
		elVertScrollFg = me._area__vertScrollFg = document.createElement('div');
		elVertScrollBg.appendChild(elVertScrollFg);
		elVertScrollFg.style.cssText = 'position: absolute; left: 0px; top: 0px; visibility: hidden; width: 15px; height: 20px; background-color: rgba(192,192,192,1); pointer-events: auto;';
		elVertScrollFg.className='zvskin zvskin_scrollarea_vscrollfg';
		me._area.zvScrollPosY = 0;
		me._area.zvScrollPosYPercent = 0.0;
		elVertScrollFg.onmousedown = function(e) {
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) return;
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			me._area.zvDragLastY = e.clientY;
			document.onmouseup = function() {
				let inertiaInterval = setInterval(function() {
					me._area.zvDragInertiaY *= 0.65;
					me._area.zvScrollByY(me._area.zvDragInertiaY);
					if (Math.abs(me._area.zvDragInertiaY) < 1.0) {
						clearInterval(inertiaInterval);
					}
					}, 50);
				document.onmouseup = null;
				document.onmousemove = null;
			}
			document.onmousemove = function(e) {
				e = e || window.event;
				e.preventDefault();
				var diffY = e.clientY - me._area.zvDragLastY;
				me._area.zvDragInertiaY = diffY;
				me._area.zvDragLastY = e.clientY;
				me._area.zvScrollByY(diffY);
			}
		}
		elVertScrollFg.ontouchstart = function(e) {
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			var t = e.touches;
			me._area.zvDragLastY = t ? t[0].clientY : e.clientY;
			document.ontouchend = function() {
				let inertiaInterval = setInterval(function() {
					me._area.zvDragInertiaY *= 0.65;
					me._area.zvScrollByY(me._area.zvDragInertiaY);
					if (Math.abs(me._area.zvDragInertiaY) < 1.0) {
						clearInterval(inertiaInterval);
					}
					}, 50);
				document.ontouchend = null;
				document.ontouchmove = null;
				document.onpointerup = null;
				document.onpointermove = null;
			}
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
				document.onpointerup = document.ontouchend;
			}
			document.ontouchmove = function(e) {
				e = e || window.event;
				e.preventDefault();
				var t = e.touches;
				var diffY = (t ? t[0].clientY : e.clientY) - me._area.zvDragLastY;
				me._area.zvDragInertiaY = diffY;
				me._area.zvDragLastY = t ? t[0].clientY : e.clientY;
				me._area.zvScrollByY(diffY);
			}
			if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
				document.onpointermove = document.ontouchmove;
			}
		}
		if (player.getOS() == 1 && navigator.maxTouchPoints > 0) {
			elVertScrollFg.onpointerdown = elVertScrollFg.ontouchstart;
		}
		elVertScrollBg.onmousedown = function(e) {
			e = e || window.event;
			e.preventDefault();
			var diffY = me._area.zvScrollHeight;
			if (e.offsetY < me._area.zvScrollPosY) {
				diffY = diffY * -1;
			}
			me._area.zvScrollByYSmooth(diffY);
		}
		elVertScrollBg.ontouchstart = function(e) {
			e = e || window.event;
			e.preventDefault();
			e.stopPropagation();
			var t = e.touches;
			var rect = me._area__vertScrollBg.getBoundingClientRect();
			var diffY = me._area.zvScrollHeight;
			if ((t[0].clientY - rect.top) < me._area.zvScrollPosY) {
				diffY = diffY * -1;
			}
			me._area.zvScrollByYSmooth(diffY);
		}
		el.addEventListener('wheel', function(e) {
			e.preventDefault();
			var wheelDelta = Math.sign(e.deltaY);
			me._area.zvScrollByYSmooth(30 * me._area.zvVPercentVisible * wheelDelta);
		});
		elCornerBg = me._area__cornerBg = document.createElement('div');
		el.appendChild(elCornerBg);
		elCornerBg.style.cssText = 'position: absolute; right: 0px; bottom: 0px; visibility: hidden; width: 15px; height: 15px; background-color: rgba(255,255,255,1);';
		elCornerBg.className='zvskin zvskin_scrollarea_scrollcorner';
		el.zvId="area";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_scrollarea ";
		el.zvType='scrollarea';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='overflow : hidden;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._area.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._area.zvUpdatePosition=function (useTransition) {
			{
				var horScrollWasVisible = this.zvHorScrollVisible;
				var vertScrollWasVisible = this.zvVertScrollVisible;
				this.zvContent.style.left = '0px';
				this.zvContent.style.top = '0px';
				this.zvContentLeftOffset = 0;
				this.zvContentTopOffset = 0;
				var offsetWidthWithScale = this.getBoundingClientRect().width;
				var offsetHeightWithScale = this.getBoundingClientRect().height;
				var domRectContent = this.zvContent.getBoundingClientRect();
				var minX = 0;
				var minY = 0;
				var maxX = 0;
				var maxY = 0;
				var stack=[];
				stack.push(this.zvContent);
				while(stack.length>0) {
					var e=stack.pop();
					if (e!=this.zvContent && e.getBoundingClientRect && e.style['display']!='none' && (e.offsetWidth != 0 || e.offsetHeight != 0)) {
						var domRectChild = e.getBoundingClientRect();
						var diffX = domRectChild.left - domRectContent.left;
						minX = Math.min(minX, diffX);
						maxX = Math.max(maxX, diffX + domRectChild.width);
						var diffY = domRectChild.top - domRectContent.top;
						minY = Math.min(minY, diffY);
						maxY = Math.max(maxY, diffY + domRectChild.height);
					}
					if (e.hasChildNodes() && e.style['display']!='none' && e.style['overflow']!='hidden') {
						for(var i=0;i<e.childNodes.length;i++) {
							stack.push(e.childNodes[i]);
						}
					}
				}
				if (minX < 0) this.zvContentLeftOffset = -minX;
				if (minY < 0) this.zvContentTopOffset = -minY;
				this.zvContent.style.left = this.zvContentLeftOffset + 'px';
				this.zvContent.style.top = this.zvContentTopOffset + 'px';
				var contentWidth = maxX - minX;
				this.zvContent.style.width = contentWidth + 'px';
				var contentHeight = maxY - minY;
				this.zvContent.style.height = contentHeight + 'px';
			var scaleX = this.getBoundingClientRect().width / this.offsetWidth;
				this.zvContentWidth = contentWidth / scaleX;
			var scaleY = this.getBoundingClientRect().height / this.offsetHeight;
				this.zvContentHeight = contentHeight / scaleY;
				this.zvContent.style.left = -(Math.round(me._area.zvScrollPosX / me._area.zvHPercentVisible)) + this.zvContentLeftOffset + 'px';
				this.zvContent.style.marginLeft = '0px';
				this.zvContent.style.top = -(Math.round(me._area.zvScrollPosY / me._area.zvVPercentVisible)) + this.zvContentTopOffset + 'px';
				this.zvContent.style.marginTop = '0px';
				if (contentWidth > Math.ceil(offsetWidthWithScale)) {
					me._area__horScrollBg.style.visibility = 'inherit';
					me._area__horScrollFg.style.visibility = 'inherit';
					me._area.zvHorScrollVisible = true;
				} else {
					me._area__horScrollBg.style.visibility = 'hidden';
					me._area__horScrollFg.style.visibility = 'hidden';
					me._area.zvHorScrollVisible = false;
				}
				if ((me._area.zvHorScrollVisible && contentHeight > this.clientHeight - 15) || (!me._area.zvHorScrollVisible && contentHeight > this.clientHeight)) {
					me._area__vertScrollBg.style.visibility = 'inherit';
					me._area__vertScrollFg.style.visibility = 'inherit';
					me._area.zvVertScrollVisible = true;
					if (!me._area.zvHorScrollVisible && (contentWidth > offsetWidthWithScale - me._area__vertScrollBg.getBoundingClientRect().width)) {
						me._area__horScrollBg.style.visibility = 'inherit';
						me._area__horScrollFg.style.visibility = 'inherit';
						me._area.zvHorScrollVisible = true;
					}
				} else {
					me._area__vertScrollBg.style.visibility = 'hidden';
					me._area__vertScrollFg.style.visibility = 'hidden';
					me._area.zvVertScrollVisible = false;
				}
				if(me._area.zvHorScrollVisible) {
					me._area.zvAvailableHeight = me._area.clientHeight - 15;
					if (me._area.zvVertScrollVisible) {
						me._area.zvAvailableWidth = me._area.clientWidth - 15;
						me._area.zvAvailableWidthWithScale = me._area.getBoundingClientRect().width - me._area__horScrollBg.getBoundingClientRect().height;
					} else {
						me._area.zvAvailableWidth = me._area.clientWidth;
						me._area.zvAvailableWidthWithScale = me._area.getBoundingClientRect().width;
					}
					me._area__horScrollBg.style.width = me._area.zvAvailableWidth + 'px';
					me._area.zvHPercentVisible = contentWidth != 0 ? me._area.zvAvailableWidthWithScale / contentWidth : 0.0;
					if (me._area.zvHPercentVisible > 1.0) me._area.zvHPercentVisible = 1.0;
					me._area.zvScrollWidth = Math.round(me._area__horScrollBg.offsetWidth * me._area.zvHPercentVisible);
					me._area__horScrollFg.style.width = me._area.zvScrollWidth + 'px';
					me._area.zvScrollPosX = me._area.zvScrollPosXPercent * me._area.zvAvailableWidth;
					me._area.zvScrollPosX = Math.min(me._area.zvScrollPosX, me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
					me._area__horScrollFg.style.left = me._area.zvScrollPosX + 'px';
					if (me._area.zvHPercentVisible < 1.0) {
						let percentScrolled = me._area.zvScrollPosX / (me._area__horScrollBg.offsetWidth - me._area__horScrollFg.offsetWidth);
						me._area__content.style.left = -(Math.round((me._area.zvContentWidth * (1.0 - me._area.zvHPercentVisible)) * percentScrolled)) + this.zvContentLeftOffset + 'px';
					}
				} else {
					me._area.zvAvailableHeight = me._area.clientHeight;
					me._area.zvScrollPosX = 0;
					me._area.zvScrollPosXPercent = 0.0;
					me._area__content.style.left = this.zvContentLeftOffset + 'px';
				}
				if(me._area.zvVertScrollVisible) {
					me._area.zvAvailableWidth = me._area.clientWidth - 15;
					if (me._area.zvHorScrollVisible) {
						me._area.zvAvailableHeight = me._area.clientHeight - 15;
						me._area.zvAvailableHeightWithScale = me._area.getBoundingClientRect().height - me._area__vertScrollBg.getBoundingClientRect().width;
						me._area__cornerBg.style.visibility = 'inherit';
					} else {
						me._area.zvAvailableHeight = me._area.clientHeight;
						me._area.zvAvailableHeightWithScale = me._area.getBoundingClientRect().height;
						me._area__cornerBg.style.visibility = 'hidden';
					}
					me._area__vertScrollBg.style.height = me._area.zvAvailableHeight + 'px';
					me._area.zvVPercentVisible = contentHeight != 0 ? me._area.zvAvailableHeightWithScale / contentHeight : 0.0;
					if (me._area.zvVPercentVisible > 1.0) me._area.zvVPercentVisible = 1.0;
					me._area.zvScrollHeight =  Math.round(me._area__vertScrollBg.offsetHeight * me._area.zvVPercentVisible);
					me._area__vertScrollFg.style.height = me._area.zvScrollHeight + 'px';
					me._area.zvScrollPosY = me._area.zvScrollPosYPercent * me._area.zvAvailableHeight;
					me._area.zvScrollPosY = Math.min(me._area.zvScrollPosY, me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
					me._area__vertScrollFg.style.top = me._area.zvScrollPosY + 'px';
					if (me._area.zvVPercentVisible < 1.0) {
						let percentScrolled = me._area.zvScrollPosY / (me._area__vertScrollBg.offsetHeight - me._area__vertScrollFg.offsetHeight);
						me._area__content.style.top = -(Math.round((me._area.zvContentHeight * (1.0 - me._area.zvVPercentVisible)) * percentScrolled)) + me._area.zvContentTopOffset + 'px';
					}
				} else {
					me._area.zvAvailableWidth = me._area.clientWidth;
					me._area.zvScrollPosY = 0;
					me._area.zvScrollPosYPercent = 0.0;
					me._area__content.style.top = this.zvContentTopOffset + 'px';
					me._area__cornerBg.style.visibility = 'hidden';
				}
				if(horScrollWasVisible != me._area.zvHorScrollVisible || vertScrollWasVisible != me._area.zvVertScrollVisible) {
					skin.updateSize(me._area);
					me._area.zvUpdatePosition();
				}
			}
		}
		el=me._inside=document.createElement('div');
		el.isDragging = function() {
			let scrollerParent = me._inside;
			while ((scrollerParent = scrollerParent.parentNode) != null) {
				if (scrollerParent.hasOwnProperty('zvIsDragging') && scrollerParent.zvIsDragging == true) return true;
			}
			return false;
		}
		el.zvId="inside";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container ";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._inside.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._inside.zvUpdatePosition=function (useTransition) {
		}
		me._area__content.appendChild(me._inside);
		me.divSkin.appendChild(me._area);
		el=me._list=document.createElement('div');
		el.zvNumRepeat = 1;
		el.zvNumRows = 0;
		el.zvNumCols = 0;
		el.zvCloneOffset = 0;
		el.zvCloneOffsetChanged = false;
		el.zvWidth = 100;
		el.zvHeight = 20;
		el.zvUpdating = false;
		el.zvFilter = [];
		el.zvFilterHsSkinId = '';
		el.zvInstances = [];
		el.zvNumFilterPassed = 0;
		el.getFilteredHotspots = function(pointHotspots, filter) {
			if (filter == '') return pointHotspots;
			var filteredHotspots = [];
			for (var i = 0; i < pointHotspots.length; i++) {
				var curHs = player.getHotspot(pointHotspots[i]);
				if (curHs.skinid == filter) {
					filteredHotspots.push(pointHotspots[i]);
				}
			}
			return filteredHotspots;
		}
		el.zvUpdate = function(filter) {
			if(me._list.zvUpdating == true) return;
			if (!me._list.parentNode) return;
			me._list.zvUpdating = true;
			var el=me._list;
			var curNumRows = 0;
			curNumRows = me._list.zvNumRepeat;
			if (curNumRows < 1 || curNumRows == Infinity) curNumRows = 1;
			if (typeof filter=='object') {
				el.zvFilterHsSkinId = filter.join();
			} else {
				filter = el.zvFilterHsSkinId;
			};
			if ((el.zvNumRows == curNumRows) && false) {
				me._list.zvUpdating = false;
				return;
			} else {
				el.zvNumCols = 1;
				el.zvNumRows = curNumRows;
			var centerOffsetHor = 0;
			var centerOffsetVert = 0;
				me._list.zvCloneOffsetChanged = false;
			}
			el.zvCurrentFilter = filter;
			el.zvInstances = [];
			if (el.hasChildNodes() == true) {
				while (el.firstChild) {
					el.removeChild(el.firstChild);
				}
			}
			var pointHotspots = player.getPointHotspotIds();
			var row = 0;
			var column = 0;
			var currentIndex = 0;
			var keepCloning = true;
			pointHotspots = me._list.getFilteredHotspots(pointHotspots, filter);
			me._list.zvNumFilterPassed = pointHotspots.length;
			for (var i = 0; i < pointHotspots.length; i++) {
				var nodeId = pointHotspots[i];
				if (!keepCloning || i < me._list.zvCloneOffset) continue;
				var parameter={};
				parameter.top = centerOffsetVert + (row * me._list.zvHeight) + 'px';
				parameter.left = centerOffsetHor + (column * me._list.zvWidth) + 'px';
				parameter.width=me._list.zvWidth + 'px';
				parameter.height=me._list.zvHeight + 'px';
				parameter.index=currentIndex;
				var inst = new SkinCloner_list_Class(nodeId, me, el, parameter);
				currentIndex++;
				el.zvInstances.push(inst);
				el.appendChild(inst.__div);
				inst.__div.zvObj=inst;
				skin.updateSize(inst.__div);
				row++;
				if (row >= el.zvNumRows) {
					row = 0;
					column++;
					el.zvNumCols++;
				}
			}
			me._list.zvNodeCount = me._list.zvNumFilterPassed;
			me._list.zvUpdating = false;
			player.triggerEvent('clonerchanged');
			if (me._list.parentNode && me._list.parentNode.classList.contains('zvskin_subelement') && me._list.parentNode.parentNode.classList.contains('zvskin_scrollarea')) me._list.parentNode.parentNode.zvUpdatePosition();
		}
		el.zvFilter = [];
		el.zvFilterHsSkinId = "";
		el.zvId="list";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_cloner ";
		el.zvType='cloner';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='overflow : visible;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._list.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._list.zvUpdateConditionNodeChange=function () {
			var cnode=player.getCurrentNode();
			for(var i=0; i<me._list.childNodes.length; i++) {
				var child=me._list.childNodes[i];
				if (child.zvObj && child.zvObj.zvNodeId==cnode) {
			        var childOffX = child.offsetLeft;
			        var childOffY = child.offsetTop;
					var p = child.parentElement;
			        while (p != null && p!==this.divSkin) {
						if (p.zvType && p.zvType == 'scrollarea') {
							p.zvScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);
						}
						childOffX += p.offsetLeft;
						childOffY += p.offsetTop;
						p = p.parentElement;
					}
				}
			}
		}
		me._list.zvUpdatePosition=function (useTransition) {
			me._list.zvUpdate();
		}
		me.divSkin.appendChild(me._list);
		player.addListener('changenode', function(event) {
			me._list.zvUpdateConditionNodeChange();
		});
		player.addListener('configloaded', function(event) {
			me._area.zvUpdatePosition();
		});
		player.addListener('viewerinit', function(event) {
			me._list.zvUpdate();
		});
	};
	function SkinCloner_list_Class(hotspotId, parentScope, zvParent, parameter) {
		var me=this;
		var hs='';
		me.parentScope=parentScope;
		me.zvParent=zvParent;
		me.findElements=skin.findElements;
		me.zvIndex=parameter.index;
		me.hotspot = player.getHotspot(hotspotId);
		me.zvTag = me.hotspot.id;
		me.zvTitle = me.hotspot.title;
		me.zvDescription = me.hotspot.description;
		var nodeId=String(me.hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvNodeId=nodeId;
		me.zvUserdata=skin.player.userdata;
		me.zvUserdata.nodeid=me.zvNodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
			me.__div=document.createElement('div');
			me.__div.style.cssText='visibility: inherit; overflow: visible;';
			me.__div.style.position='absolute';
			me.__div.style.left=parameter.left;
			me.__div.style.top=parameter.top;
			me.__div.style.width='';
			me.__div.style.height='';
			me.__div.style.width=parameter.width;
			me.__div.style.height=parameter.height;
			me.__div.zvIsActive = function() {
				return true;
			}
			me.__div.zvElementNodeId=function() {
				return me.zvNodeId;
			}
		el=me._item=document.createElement('div');
		el.zvId="item";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container ";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._item.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._item.zvUpdatePosition=function (useTransition) {
		}
		me.__div.appendChild(me._item);
	};
	function SkinHotspotClass_b(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.userdata;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el=me._b=document.createElement('div');
		el.zvId="B";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_hotspot ";
		el.zvType='hotspot';
		hs ='';
		hs+='height : 0px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 0px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._b.zvIsActive=function() {
			return player.getCurrentNode()==this.zvElementNodeId();
		}
		el.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
					return this.parentNode.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._b.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['b']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['b']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.zvUpdatePosition=function (useTransition) {
		}
		el=me._b_body=document.createElement('div');
		el.zvId="B body";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container ";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._b_body.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return me.zvNodeId;
		}
		me._b_body.zvUpdatePosition=function (useTransition) {
		}
		me._b.appendChild(me._b_body);
		me.elementMouseOver['b']=false;
			me.__div = me._b;
	};
	function SkinHotspotClass_a(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.userdata;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el=me._a=document.createElement('div');
		el.zvId="A";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_hotspot ";
		el.zvType='hotspot';
		hs ='';
		hs+='height : 0px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 0px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._a.zvIsActive=function() {
			return player.getCurrentNode()==this.zvElementNodeId();
		}
		el.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
					return this.parentNode.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._a.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['a']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['a']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.zvUpdatePosition=function (useTransition) {
		}
		el=me._a_title=document.createElement('div');
		els=me._a_title__text=document.createElement('div');
		el.zvTextDiv=els;
		el.zvId="A title";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_text ";
		el.zvType='text';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='color : #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		hs ='';
		hs += 'box-sizing: border-box;';
		hs+='width: 100%;';
		hs+='height: 100%;';
		hs+='text-align: center;';
		hs+='white-space: pre;';
		hs+='padding: 0px;';
		hs+='overflow: hidden;';
		els.style.cssText=hs;
		me._a_title.zvUpdateText=function() {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvText) {
				this.zvText=hs;
				this.zvTextDiv.innerHTML=hs;
				if (this.zvUpdatePosition) this.zvUpdatePosition();
			}
		}
		me._a_title.zvUpdateText();
		el.appendChild(els);
		me._a_title.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return me.zvNodeId;
		}
		me._a_title.zvUpdatePosition=function (useTransition) {
		}
		me._a.appendChild(me._a_title);
		me.elementMouseOver['a']=false;
			me.__div = me._a;
			me.__div.setAttribute('tabindex', '0');
			me.__div.setAttribute('role', hotspot.url ? 'link' : 'button');
	};
	me.addSkinHotspot=function(hotspot) {
		var hsinst = null;
			if (hotspot.skinid=='A') {
				hotspot.skinid = 'A';
				hsinst = new SkinHotspotClass_a(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		} else
		{
				hotspot.skinid = 'B';
				hsinst = new SkinHotspotClass_b(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		}
		return hsinst;
	}
	me.removeSkinHotspots=function() {
		hotspotTemplates = {};
	}
	player.addListener('hotspotsremoved',function() {
			me.removeSkinHotspots();
	});
	player.addListener('changenode', function() {
		me.zvUserdata=player.userdata;
	});
	me.skinTimerEvent=function() {
		me.zvCurrentTime=new Date().getTime();
		for (const id in hotspotTemplates) {
			const tmpl=hotspotTemplates[id];
			tmpl.forEach(function(hotspot) {
				if (hotspot.hotspotTimerEvent) {
					hotspot.hotspotTimerEvent();
				}
			});
		};
	};
	player.addListener('timer', me.skinTimerEvent);
	me.addSkin();
	hs='@font-face { font-family: f; src: url(\"$(skinbase)fonts\/f.woff\"); } .zvskin { color: red; }';
	hs = hs.replace(/\$\(skinbase\)/g,basePath);
	if (document.adoptedStyleSheets && window.CSSStyleSheet && CSSStyleSheet.prototype.replaceSync) {
		var sheet = new CSSStyleSheet();
		sheet.replaceSync(hs);
		document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
	} else {
		var style = document.createElement('style');
		style.appendChild(document.createTextNode(hs));
		document.head.appendChild(style);
	}
	document.addEventListener('keyup', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onclick) activeElement.onclick();
		}
	});
	document.addEventListener('keydown', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmousedown) activeElement.onmousedown();
		}
	});
	document.addEventListener('keyup', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmouseup) activeElement.onmouseup();
		}
	});
	me.skinTimerEvent();
	document.fonts.onloadingdone = () => {
		me.updateSize(me.divSkin);
	}
};